#include "AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "output/FileError.h"

namespace {

// Enough for the largest bitmap, so that a barcode is gathered without reallocating.
constexpr std::size_t kInitialCapacity = 8192;

std::string RandomSuffix() {
    static thread_local std::minstd_rand generator{std::random_device{}()};
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2);
    std::string suffix(6, ' ');
    for (char& c : suffix) {
        c = kAlphabet[pick(generator)];
    }
    return suffix;
}

} // namespace

AtomicFile::AtomicFile(std::string path) : m_path(std::move(path)) {
    if (m_path.empty()) {
        throw FileError::FromErrno(ENOENT, m_path);
    }
    const std::size_t slash = m_path.rfind('/');
    m_nameStart = slash == std::string::npos ? 0 : slash + 1;
    if (m_nameStart == m_path.size()) {
        throw FileError::FromErrno(EISDIR, m_path); // "folder/" names no file
    }
    // Whatever keeps the unnamed file from being made (no support for it, a missing or
    // read-only folder), the named scheme meets it again and reports it with its cause.
    if (!OpenUnnamed()) {
        OpenNamed();
    }
    m_bytes.reserve(kInitialCapacity);
}

AtomicFile::~AtomicFile() { Discard(); }

void AtomicFile::Write(const std::uint8_t* data, std::size_t size) {
    m_bytes.insert(m_bytes.end(), data, data + size);
}

void AtomicFile::Commit() {
    if (m_unnamed) {
        WriteAll();
        if (LinkUnnamed()) {
            m_unnamed = false;
            const int fd = m_fd;
            m_fd = -1;
            if (::close(fd) != 0) {
                const int error = errno;
                ::unlink(m_path.c_str()); // the file was new: take back what may be partial
                Fail(error);
            }
            m_committed = true;
            return;
        }
        // The target exists (or the file cannot be named this way): replace it through a
        // named temporary file, after the checks that replacing needs.
        ::close(m_fd);
        m_fd = -1;
        m_unnamed = false;
        OpenNamed();
    }
    CommitNamed();
}

bool AtomicFile::OpenUnnamed() {
#if defined(O_TMPFILE)
    const std::string folder = m_nameStart == 0 ? "." : m_path.substr(0, m_nameStart);
    m_fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    m_unnamed = m_fd >= 0;
    return m_unnamed;
#else
    return false;
#endif
}

// Gives the unnamed file the target's name; never replaces anything. Fails with EEXIST
// when the target exists, and otherwise when /proc is missing.
bool AtomicFile::LinkUnnamed() {
    const std::string self = "/proc/self/fd/" + std::to_string(m_fd);
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, m_path.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// Refuses a target that is a folder or an existing file that may not be written, then
// creates the temporary file.
void AtomicFile::OpenNamed() {
    struct stat status;
    if (::stat(m_path.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode)) {
            Fail(EISDIR);
        }
        // Replacing goes through a rename, which would also replace a file that may not
        // be written: check that it may, and keep its permissions for the new file.
        const int existing = ::open(m_path.c_str(), O_RDWR | O_CLOEXEC);
        if (existing < 0) {
            Fail(errno);
        }
        ::close(existing);
        m_keptPermissions = status.st_mode & 07777;
    }

    const std::string prefix =
        m_path.substr(0, m_nameStart) + "." + m_path.substr(m_nameStart) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        m_temporaryPath = prefix + RandomSuffix();
        m_fd = ::open(m_temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd >= 0 || errno != EEXIST) {
            break;
        }
    }
    if (m_fd < 0) {
        const int error = errno;
        m_temporaryPath.clear(); // nothing was created
        Fail(error);
    }
}

void AtomicFile::WriteAll() {
    for (std::size_t done = 0; done < m_bytes.size();) {
        errno = 0;
        const ssize_t written = ::write(m_fd, m_bytes.data() + done, m_bytes.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            Fail(errno); // 0 bytes stored: errno stays 0, a short write
        }
        done += static_cast<std::size_t>(written);
    }
}

void AtomicFile::CommitNamed() {
    WriteAll();
    if (m_keptPermissions) {
        ::fchmod(m_fd, *m_keptPermissions); // the new file is complete either way
    }
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) {
        Fail(errno);
    }
    if (std::rename(m_temporaryPath.c_str(), m_path.c_str()) != 0) {
        Fail(errno);
    }
    m_committed = true;
}

void AtomicFile::Fail(int error) {
    Discard();
    throw FileError::FromErrno(error, m_path);
}

void AtomicFile::Discard() {
    if (m_fd >= 0) {
        ::close(m_fd); // an unnamed file vanishes with it
        m_fd = -1;
    }
    if (!m_committed && !m_temporaryPath.empty()) {
        std::remove(m_temporaryPath.c_str());
        m_temporaryPath.clear();
    }
}
