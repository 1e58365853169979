/*
 * Holds a print job in an unnamed file: Write appends to it and counts the bytes in m_size, and
 * ReadBack goes from offset 0 up to that count.
 */
#include "SpoolFile.h"

#include <cerrno>
#include <string>
#include <vector>

#include "UnnamedFile.h"
#include "output/files/FileError.h"

namespace {

// What a failure names: the job, and the folder its file is in.
std::string SpoolName(const std::string& folder) { return "the print job in " + folder; }

} // namespace

SpoolFile::SpoolFile() : m_folder(TmpdirFolder()) {
    if (!m_folder.empty()) {
        m_file = OpenUnnamed(m_folder);
    }
    if (!m_file.Valid()) {
        // Kept before the second try can overwrite errno: when /tmp fails too, the error thrown is
        // the one for TMPDIR's folder.
        const int error = errno;
        m_file = OpenUnnamed("/tmp");
        if (!m_file.Valid() && !m_folder.empty()) {
            throw FileError::FromErrno(error, SpoolName(m_folder));
        }
        m_folder = "/tmp";
    }
    if (!m_file.Valid()) {
        throw FileError::FromErrno(errno, SpoolName(m_folder));
    }
}

void SpoolFile::Write(const std::uint8_t* data, std::size_t size) {
    if (const std::optional<int> error = WriteAll(m_file.Get(), data, size)) {
        throw FileError::FromErrno(*error, SpoolName(m_folder));
    }
    m_size += size;
}

bool SpoolFile::ReadBack(const std::function<bool(const char*, std::size_t)>& take) const {
    std::vector<char> block(64 * 1024);
    for (off_t at = 0; at < static_cast<off_t>(m_size);) {
        // With full reads, 100000 bytes come as blocks of 65536 and 34464. Reading by offset
        // leaves the file position at the end, so a later Write still appends.
        const ssize_t got = ReadSomeAt(m_file.Get(), block.data(), block.size(), at);
        if (got <= 0 || !take(block.data(), static_cast<std::size_t>(got))) {
            return false;
        }
        at += got;
    }
    return true;
}
