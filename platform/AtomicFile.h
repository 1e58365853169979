#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "output/OutputFile.h"

// Writes a file as a whole or not at all. The bytes are gathered in memory and go, at
// Commit, in one write to a new temporary file in the target's folder, which is then
// renamed over the target. Until then, and whenever anything fails, the target keeps
// what it held (or stays absent) and the temporary file is removed. Every failure
// throws a FileError naming the target path.
class AtomicFile final : public OutputFile {
public:
    // Refuses a target that is a folder or an existing file that may not be written,
    // then creates the temporary file.
    explicit AtomicFile(std::string path);
    ~AtomicFile() override;

    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    void Write(const std::uint8_t* data, std::size_t size) override;

    // Stores everything written and puts the file in place of the target.
    void Commit();

    const std::string& Path() const { return m_path; }

private:
    [[noreturn]] void Fail(int error);
    void Discard();

    std::string m_path;
    std::string m_temporaryPath;
    int m_fd = -1;
    std::vector<std::uint8_t> m_bytes;
    std::optional<mode_t> m_keptPermissions;
    bool m_committed = false;
};
