/*
 * Reads label template files and the paper size file from disk with POSIX calls, and turns a
 * failed call into a LabelError that names the path. A caller learns what kind of path it has,
 * lists the folder if it is one, and reads each file whole into a string. Files are judged by the
 * status of the open descriptor, so the checks and the reading concern the same file even if its
 * name is given to another meanwhile. Descriptors and the directory stream close themselves when
 * an error is thrown.
 */
#include "LabelTemplateFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <memory>
#include <string_view>
#include <system_error>

#include "output/labels/LabelError.h"
#include "platform/files/Descriptor.h"

namespace {

constexpr const char* kPaperSizesName = "paper-sizes.xml";

// The error number comes in by value, so building the message cannot change it.
[[noreturn]] void FailToRead(const std::string& path, int error) {
    throw LabelError(path + ": cannot read: " + std::generic_category().message(error));
}

// "/" and "a.xml" give "/a.xml", "labels" and "a.xml" give "labels/a.xml".
std::string JoinPath(const std::string& folder, std::string_view name) {
    return folder + (folder.ends_with('/') ? "" : "/") + std::string(name);
}

struct stat StatusOf(const Descriptor& file, const std::string& path) {
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) {
        FailToRead(path, errno);
    }
    return info;
}

// All the bytes of an open file, refused beyond kMostTemplateFileBytes; a pipe or device is
// read only that far.
std::string ReadAll(const Descriptor& file, const struct stat& info, const std::string& path) {
    const auto tooLarge = [&] {
        return LabelError(path + ": over 4 MB (" + std::to_string(kMostTemplateFileBytes) +
                          " bytes), too large for a template file");
    };
    // Only a regular file's st_size tells its length. This refuses a large one before any reading;
    // the check in the loop is still needed for pipes and for a file that grows.
    if (S_ISREG(info.st_mode) && static_cast<std::size_t>(info.st_size) > kMostTemplateFileBytes) {
        throw tooLarge();
    }
    std::string text;
    auto buffer = std::make_unique<char[]>(64 * 1024);
    for (;;) {
        const ssize_t got = ReadSome(file.Get(), buffer.get(), 64 * 1024);
        if (got < 0) {
            FailToRead(path, errno);
        }
        if (got == 0) {
            return text;
        }
        // Tested before appending, so the text never exceeds the limit: exactly 4194304 bytes
        // pass, one more is refused.
        if (text.size() + static_cast<std::size_t>(got) > kMostTemplateFileBytes) {
            throw tooLarge();
        }
        text.append(buffer.get(), static_cast<std::size_t>(got));
    }
}

// Ignores case, so "A4.XML" matches; the bare name ".xml" does not. The cast is needed because
// tolower is undefined for negative char values.
bool EndsWithXml(std::string_view name) {
    constexpr std::string_view kXml = ".xml";
    return name.size() > kXml.size() &&
           std::equal(kXml.begin(), kXml.end(), name.end() - kXml.size(), [](char a, char b) {
               return a == std::tolower(static_cast<unsigned char>(b));
           });
}

// Why a file or folder of the user's cannot be trusted; nothing when it can.
std::string Untrusted(const struct stat& info) {
    if (info.st_uid != ::geteuid() && info.st_uid != 0) {
        return "belongs to another user";
    }
    // Mode 0644 passes, 0664 does not.
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return "may be written to by others";
    }
    return {};
}

// The paper-sizes.xml in `folder` when it can be trusted. A file that cannot be is not
// opened at all, or only without following a link and without waiting, and looked at
// before it is read.
std::optional<PaperSizesFile> TrustedPaperSizes(const std::string& folder,
                                                std::string& passedOver) {
    const std::string path = JoinPath(folder, kPaperSizesName);
    // O_PATH gives a handle on the folder without needing permission to list it. The lookups below
    // go through this handle, so they stay in the folder whose owner and mode are checked.
    const Descriptor directory(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!directory.Valid()) {
        FailToRead(folder, errno);
    }
    struct stat info {};
    if (::fstatat(directory.Get(), kPaperSizesName, &info, AT_SYMLINK_NOFOLLOW) != 0) {
        // Having no such file is the ordinary case: passedOver stays as it was.
        if (errno == ENOENT) {
            return std::nullopt;
        }
        FailToRead(path, errno);
    }
    std::string why;
    if (const std::string folderWhy = Untrusted(StatusOf(directory, folder)); !folderWhy.empty()) {
        why = "its folder " + folderWhy;
    } else if (S_ISLNK(info.st_mode)) {
        why = "it is a symbolic link";
    } else if (!S_ISREG(info.st_mode)) {
        why = "it is not a regular file";
    } else {
        // O_NOFOLLOW makes the open fail if a link has taken the file's place since the look
        // above, and O_NONBLOCK keeps a pipe from holding it up.
        const Descriptor file(::openat(directory.Get(), kPaperSizesName,
                                       O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (!file.Valid()) {
            FailToRead(path, errno);
        }
        // What was opened, which may not be what was looked at before.
        info = StatusOf(file, path);
        if (!S_ISREG(info.st_mode)) {
            why = "it is not a regular file";
        } else if (const std::string fileWhy = Untrusted(info); !fileWhy.empty()) {
            why = "it " + fileWhy;
        } else {
            return PaperSizesFile{path, ReadAll(file, info, path)};
        }
    }
    passedOver = path + " is not used: " + why;
    return std::nullopt;
}

} // namespace

// A link to nothing counts as Missing, and whatever is not a folder, a pipe included, as File.
TemplatePathKind KindOfTemplatePath(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) {
            return TemplatePathKind::Missing;
        }
        FailToRead(path, errno);
    }
    return S_ISDIR(info.st_mode) ? TemplatePathKind::Folder : TemplatePathKind::File;
}

std::vector<std::string> TemplateFilesIn(const std::string& folder) {
    const std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(folder.c_str()), ::closedir);
    if (!directory) {
        FailToRead(folder, errno);
    }
    std::vector<std::string> files;
    for (;;) {
        // readdir returns null both at the end and on failure, and only errno tells them apart. It
        // is cleared on each turn because the stat below may have set it.
        errno = 0;
        const dirent* entry = ::readdir(directory.get());
        if (entry == nullptr) {
            break;
        }
        const std::string_view name = entry->d_name;
        if (name.starts_with('.') || name == kPaperSizesName || !EndsWithXml(name)) {
            continue;
        }
        std::string path = JoinPath(folder, name);
        struct stat info {};
        // stat follows links, so a link to a regular file is listed; an entry whose stat fails is
        // left out without an error.
        if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            files.push_back(std::move(path));
        }
    }
    if (errno != 0) {
        FailToRead(folder, errno);
    }
    // readdir promises no order. Sorting by bytes ("B.xml" before "a.xml") keeps the order of
    // products and of reported errors the same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

std::string ReadTemplateFile(const std::string& path, TemplateFileOrigin origin) {
    // Opening a pipe for reading normally waits for a writer. That is allowed for a path the user
    // named; a listed one opens at once and is then refused by its type.
    const int waiting = origin == TemplateFileOrigin::Listed ? O_NONBLOCK : 0;
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | waiting));
    if (!file.Valid()) {
        FailToRead(path, errno);
    }
    const struct stat info = StatusOf(file, path);
    if (origin == TemplateFileOrigin::Listed && !S_ISREG(info.st_mode)) {
        throw LabelError(path + ": cannot read: not a regular file");
    }
    return ReadAll(file, info, path);
}

std::optional<PaperSizesFile> FindPaperSizesFile(const std::string& folder,
                                                 const std::string& installedFolder,
                                                 std::string& passedOver) {
    // passedOver keeps its reason even when the installed file is then found, so the caller can
    // still report it.
    if (std::optional<PaperSizesFile> beside = TrustedPaperSizes(folder, passedOver)) {
        return beside;
    }
    const std::string path = JoinPath(installedFolder, kPaperSizesName);
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.Valid()) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        FailToRead(path, errno);
    }
    const struct stat info = StatusOf(file, path);
    if (!S_ISREG(info.st_mode)) {
        throw LabelError(path + ": cannot read: not a regular file");
    }
    return PaperSizesFile{path, ReadAll(file, info, path)};
}
