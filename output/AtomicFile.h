#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "OutputFile.h"

// Writes a file as a whole or not at all. The bytes go to a new temporary file in the
// target's folder, and Commit renames it over the target. Until then, and whenever
// anything fails, the target keeps what it held (or stays absent) and the temporary
// file is removed. Every failure throws a FileError naming the target path.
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
    std::FILE* m_file = nullptr;
    std::optional<std::filesystem::perms> m_keptPermissions;
    bool m_committed = false;
};
