#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The files the template reader reads, found and opened with care: another user's file is
// not trusted, and no file makes the reading wait.

// The most bytes a template or paper size file may hold; glabels-data's largest holds about
// a tenth of it.
inline constexpr std::size_t kMostTemplateFileBytes = 4 * 1024 * 1024;

enum class TemplatePathKind { Missing, File, Folder };

// What `path` names, links followed; a LabelError ("PATH: cannot read: REASON") when that
// cannot be told, as for a loop of symbolic links.
TemplatePathKind KindOfTemplatePath(const std::string& path);

// The template files of a folder: the regular files (or links to them) whose names end in
// ".xml", hidden ones and paper-sizes.xml left out, in order of name.
std::vector<std::string> TemplateFilesIn(const std::string& folder);

// How a template file is opened: one the user named is read as `cat` would read it, a
// pipe or device too; one found in a folder only when it is a regular file, so that a pipe
// put there cannot make the reading wait.
enum class TemplateFileOrigin { Named, Listed };

// The contents of the template file at `path`; a LabelError when it cannot be read or holds
// more than kMostTemplateFileBytes.
std::string ReadTemplateFile(const std::string& path, TemplateFileOrigin origin);

// A paper-sizes.xml: where it is and what it holds.
struct PaperSizesFile {
    std::string path;
    std::string text;
};

// The paper-sizes.xml for the templates in `folder`: the one in `folder` when it can be
// trusted, being a regular file (not a link) owned by the user or root that no one else may
// write to, in a folder owned by the user or root that no one else may write to; otherwise
// the one of the installed templates in `installedFolder`. Nothing when neither is there.
// When one in `folder` is there but not trusted, `passedOver` says why ("FOLDER/
// paper-sizes.xml is not used: its folder may be written to by others").
std::optional<PaperSizesFile> FindPaperSizesFile(const std::string& folder,
                                                 const std::string& installedFolder,
                                                 std::string& passedOver);
