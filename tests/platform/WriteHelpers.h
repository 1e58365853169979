#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "output/files/FileError.h"
#include "platform/files/AtomicFile.h"
#include "tests/support/Bytes.h"

// Bytes that differ from one seed to the next.
inline Bytes Pattern(std::size_t size, std::uint8_t seed) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
    }
    return bytes;
}

inline void WriteAtomically(const std::string& path, const Bytes& bytes,
                            SyncToDisk sync = SyncToDisk::No) {
    AtomicFile file(path, sync);
    // In uneven blocks, as the BMP writer does.
    file.Write(bytes.data(), bytes.size() / 3);
    file.Write(bytes.data() + bytes.size() / 3, bytes.size() - bytes.size() / 3);
    file.Commit();
}

// The outcome of writing a file, as a child's exit status.
enum Outcome : int { kCommitted = 0, kAccessDenied = 1, kDiskFull = 2, kOther = 3 };

inline int TryWrite(const std::string& path, const Bytes& bytes) {
    try {
        WriteAtomically(path, bytes);
        return kCommitted;
    } catch (const FileError& error) {
        if (error.Path() != path) {
            return 10;
        }
        switch (error.Cause()) {
        case FileErrorCause::AccessDenied:
            return kAccessDenied;
        case FileErrorCause::DiskFull:
            return kDiskFull;
        case FileErrorCause::Other:
            return kOther;
        }
    }
    return 11;
}

// What identifies a file and what it holds.
struct FileState {
    Bytes bytes;
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0; // permission bits and type
    ino_t inode = 0;
    nlink_t links = 0;
};

inline FileState StateOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return {};
    }
    return {ReadBytes(path), st.st_uid, st.st_gid, st.st_mode, st.st_ino, st.st_nlink};
}
