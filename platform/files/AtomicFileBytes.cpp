#include "AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "TemporaryName.h"
#include "UnnamedFile.h"
#include "output/files/FileError.h"

// The bytes of a save: gathered in memory, spilled beyond that to a file without a name,
// written out to the target and flushed to disk.

namespace {

// The bytes copied at a time from the spill file to the target.
constexpr std::size_t kCopyBlockBytes = 64 * 1024;

} // namespace

void AtomicFile::Write(const std::uint8_t* data, std::size_t size) {
    // What would take the bytes in memory past kSpillBytes goes to the spill file first,
    // and the buffer grows by doubling up to kSpillBytes, never beyond.
    if (m_bytes.size() + size > kSpillBytes) {
        Spill(m_bytes.data(), m_bytes.size());
        m_bytes.clear();
        if (size > kSpillBytes) {
            Spill(data, size);
            return;
        }
    }
    if (m_bytes.size() + size > m_bytes.capacity()) {
        m_bytes.reserve(
            std::min(kSpillBytes, std::max(2 * m_bytes.capacity(), m_bytes.size() + size)));
    }
    m_bytes.insert(m_bytes.end(), data, data + size);
}

// Appends the bytes to the spill file, made on the first call: a file without a name in
// the target's folder, else in the temporary folder.
void AtomicFile::Spill(const std::uint8_t* data, std::size_t size) {
    if (!m_spill.Valid()) {
        for (const std::string& folder : {FolderOf(m_path), TmpdirFolder(), std::string("/tmp")}) {
            if (!m_spill.Valid() && !folder.empty()) {
                m_spill = OpenUnnamed(folder);
            }
        }
        if (!m_spill.Valid()) {
            Fail(errno);
        }
    }
    if (const std::optional<int> error = WriteAll(m_spill.Get(), data, size)) {
        Fail(*error);
    }
    m_spilled += size;
}

void AtomicFile::WriteOut(int fd) {
    // The spilled bytes first, copied block by block.
    std::vector<std::uint8_t> block(m_spill.Valid() ? kCopyBlockBytes : 0);
    for (off_t at = 0; at < static_cast<off_t>(m_spilled);) {
        const ssize_t got = ReadSomeAt(m_spill.Get(), block.data(), block.size(), at);
        if (got <= 0) {
            Fail(got < 0 ? errno : EIO);
        }
        if (const std::optional<int> error =
                WriteAll(fd, block.data(), static_cast<std::size_t>(got))) {
            Fail(*error);
        }
        at += got;
    }
    // A write that stores nothing fails as a short write (error 0).
    if (const std::optional<int> error = WriteAll(fd, m_bytes.data(), m_bytes.size())) {
        Fail(*error);
    }
}

void AtomicFile::SyncFile(int fd) {
    // Pipes and terminals have nothing to flush (EINVAL, EROFS).
    if (m_sync == SyncToDisk::Yes && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
        Fail(errno);
    }
}

void AtomicFile::SyncFolder(const std::string& target) {
    if (m_sync == SyncToDisk::No) {
        return;
    }
    // A folder that may not be read cannot be opened to flush it; the file itself is on disk.
    Descriptor folder(::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Valid() && ::fsync(folder.Get()) != 0 && errno != EINVAL) {
        Fail(errno);
    }
}
