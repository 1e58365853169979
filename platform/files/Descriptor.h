#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>

// A file descriptor owned by this object and closed once: by Close, or with the object.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() { Reset(-1); }
    Descriptor(Descriptor&& other) noexcept;
    Descriptor& operator=(Descriptor&& other) noexcept;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return m_fd; }
    bool Valid() const { return m_fd >= 0; }
    // Hands the descriptor over to the caller, who closes it.
    int Release();
    // Closes the descriptor held, if any, and holds `fd` instead.
    void Reset(int fd);
    // Closes the file; 0, or the error number when closing failed (a write that a network
    // file system reports only then).
    int Close();

private:
    int m_fd = -1;
};

// Reads up to `size` bytes at the file position: the count, 0 at the end, or -1 with errno
// set. A signal that interrupts the read before any byte comes does not end it.
ssize_t ReadSome(int fd, void* into, std::size_t size);

// The same at offset `at`, the file position left as it is.
ssize_t ReadSomeAt(int fd, void* into, std::size_t size, off_t at);

// Writes all `size` bytes, however many each write takes and whatever signal interrupts
// one. None when all are written; else the error number, 0 when a write stored nothing
// without saying why (a device that is full).
std::optional<int> WriteAll(int fd, const void* data, std::size_t size);
