#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "output/OutputFile.h"

// Writes a file as a whole or not at all. The bytes are gathered in memory and go, at
// Commit, in one write to a new file in the target's folder that has no name yet (Linux
// O_TMPFILE), which is then linked under the target's name: the file appears complete or
// not at all. When the target already exists, or the folder's file system cannot make
// such files, they go instead to a named temporary file that is renamed over the target.
// Until then, and whenever anything fails, the target keeps what it held (or stays absent)
// and no temporary file remains. Every failure throws a FileError naming the target path.
class AtomicFile final : public OutputFile {
public:
    // Opens the file that will hold the bytes. A target that is a folder, or an existing
    // file that may not be written, is refused here when the unnamed file cannot be had,
    // and at Commit otherwise.
    explicit AtomicFile(std::string path);
    ~AtomicFile() override;

    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    void Write(const std::uint8_t* data, std::size_t size) override;

    // Stores everything written and puts the file in place of the target.
    void Commit();

    const std::string& Path() const { return m_path; }

private:
    bool OpenUnnamed();
    bool LinkUnnamed();
    void OpenNamed();
    void WriteAll();
    void CommitNamed();
    [[noreturn]] void Fail(int error);
    void Discard();

    std::string m_path;
    std::size_t m_nameStart = 0;
    std::string m_temporaryPath;
    int m_fd = -1;
    bool m_unnamed = false;
    std::vector<std::uint8_t> m_bytes;
    std::optional<mode_t> m_keptPermissions;
    bool m_committed = false;
};
