#include "SpoolFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "output/files/FileError.h"

namespace {

// What a failure names: the job, and the folder its file is in.
std::string SpoolName(const std::string& folder) { return "the print job in " + folder; }

// A file without a name in `folder`: O_TMPFILE, else a file made and unlinked at once.
int OpenUnnamed(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR)) {
        return fd;
    }
    std::string name = folder + "/orvane-spool-XXXXXX";
    const int made = ::mkostemp(name.data(), O_CLOEXEC);
    if (made >= 0) {
        ::unlink(name.c_str());
    }
    return made;
}

} // namespace

SpoolFile::SpoolFile() {
    const char* tmpdir = std::getenv("TMPDIR");
    if (tmpdir != nullptr && *tmpdir != '\0') {
        m_folder = tmpdir;
        m_fd = OpenUnnamed(m_folder);
    }
    if (m_fd < 0) {
        const int error = errno;
        m_fd = OpenUnnamed("/tmp");
        if (m_fd < 0 && !m_folder.empty()) {
            throw FileError::FromErrno(error, SpoolName(m_folder));
        }
        m_folder = "/tmp";
    }
    if (m_fd < 0) {
        throw FileError::FromErrno(errno, SpoolName(m_folder));
    }
}

SpoolFile::~SpoolFile() { ::close(m_fd); }

void SpoolFile::Write(const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(m_fd, data, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            throw FileError::FromErrno(written < 0 ? errno : 0, SpoolName(m_folder));
        }
        data += written;
        size -= static_cast<std::size_t>(written);
        m_size += static_cast<std::size_t>(written);
    }
}

bool SpoolFile::ReadBack(const std::function<bool(const char*, std::size_t)>& take) const {
    std::vector<char> block(64 * 1024);
    for (off_t at = 0; at < static_cast<off_t>(m_size);) {
        const ssize_t got = ::pread(m_fd, block.data(), block.size(), at);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0 || !take(block.data(), static_cast<std::size_t>(got))) {
            return false;
        }
        at += got;
    }
    return true;
}
