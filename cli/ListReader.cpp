#include "ListReader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr std::size_t kBufferBytes = 64 * 1024;

bool IsBlankByte(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

} // namespace

ListReader::ListReader(int fd) : m_fd(fd), m_buffer(kBufferBytes) {}

// Reads more into the buffer after what is left unread; false at the end or on an error.
bool ListReader::Fill() {
    if (m_start > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_start, m_end - m_start);
        m_end -= m_start;
        m_start = 0;
    }
    for (;;) {
        const ssize_t got = ::read(m_fd, m_buffer.data() + m_end, m_buffer.size() - m_end);
        if (got > 0) {
            m_end += static_cast<std::size_t>(got);
            return true;
        }
        if (got == 0) {
            m_atEnd = true;
            return false;
        }
        if (errno != EINTR) {
            m_error = errno;
            return false;
        }
    }
}

ListReader::Result ListReader::Next(std::string& line) {
    if (m_error != 0) {
        return Result::Error;
    }
    std::size_t scanned = 0; // unread bytes known to hold no line feed
    bool tooLong = false;    // the bytes of this line are let go as they come
    bool blank = true;       // all that was let go is blank
    for (;;) {
        const char* begin = m_buffer.data() + m_start;
        const std::size_t unread = m_end - m_start;
        const auto* feed =
            static_cast<const char*>(std::memchr(begin + scanned, '\n', unread - scanned));
        const std::size_t length =
            feed != nullptr ? static_cast<std::size_t>(feed - begin) : unread;
        tooLong = tooLong || length > kMaxLineBytes;
        if (tooLong) {
            blank = blank && std::all_of(begin, begin + length, IsBlankByte);
        } else if (feed != nullptr || (m_atEnd && length > 0)) {
            line.assign(begin, length);
        }
        if (tooLong || feed != nullptr || m_atEnd) {
            const std::size_t used = feed != nullptr ? length + 1 : length;
            m_start += used;
            m_consumed += used;
            scanned = 0;
        } else {
            scanned = length;
        }
        if (feed != nullptr || (m_atEnd && (tooLong || length > 0))) {
            if (!tooLong) {
                return Result::Line;
            }
            if (blank) {
                line.clear(); // a blank line, however long
                return Result::Line;
            }
            return Result::TooLong;
        }
        if (m_atEnd) {
            return Result::End;
        }
        if (!Fill() && m_error != 0) {
            return Result::Error;
        }
    }
}

bool ListReader::LineBuffered() const {
    return m_error != 0 || m_atEnd ||
           std::memchr(m_buffer.data() + m_start, '\n', m_end - m_start) != nullptr;
}
