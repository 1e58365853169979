/*
 * Keeps a descriptor under one owner, with -1 for none, and wraps read and write so that callers
 * need not handle EINTR or short writes. Moves and Close empty the object through Release first,
 * so that no number is closed twice.
 */
#include "Descriptor.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

Descriptor::Descriptor(Descriptor&& other) noexcept : m_fd(other.Release()) {}

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
    // Moving an object onto itself is harmless: Release leaves -1, so Reset closes nothing and
    // puts the same number back.
    Reset(other.Release());
    return *this;
}

int Descriptor::Release() { return std::exchange(m_fd, -1); }

void Descriptor::Reset(int fd) {
    if (m_fd >= 0 && m_fd != fd) {
        ::close(m_fd);
    }
    m_fd = fd;
}

int Descriptor::Close() {
    // Closing is not tried again after EINTR: on Linux the descriptor is gone either way.
    return ::close(Release()) == 0 ? 0 : errno;
}

ssize_t ReadSome(int fd, void* into, std::size_t size) {
    for (;;) {
        const ssize_t got = ::read(fd, into, size);
        if (got >= 0 || errno != EINTR) {
            return got;
        }
    }
}

ssize_t ReadSomeAt(int fd, void* into, std::size_t size, off_t at) {
    for (;;) {
        const ssize_t got = ::pread(fd, into, size, at);
        if (got >= 0 || errno != EINTR) {
            return got;
        }
    }
}

std::optional<int> WriteAll(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    // If a write takes 4 of 10 bytes, the next one starts at offset 4 with 6 left. A size of 0
    // succeeds without a write.
    for (std::size_t done = 0; done < size;) {
        errno = 0;
        const ssize_t written = ::write(fd, bytes + done, size - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return written < 0 ? errno : 0;
        }
        done += static_cast<std::size_t>(written);
    }
    return std::nullopt;
}
