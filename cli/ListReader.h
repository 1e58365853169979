#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Reads a batch list line by line from a file descriptor through a buffer of fixed size,
// so that memory stays flat whatever comes in: a line longer than any code could be is
// not kept, only reported as too long.
class ListReader {
public:
    // The longest line kept; the longest code is far shorter.
    static constexpr std::size_t kMaxLineBytes = 4096;

    enum class Result {
        Line,    // the next line, without its line feed
        TooLong, // a line of more than kMaxLineBytes that is not blank
        End,     // no more lines
        Error,   // reading failed: ErrorNumber says why
    };

    explicit ListReader(int fd);

    Result Next(std::string& line);

    // Whether Next can answer from what is read already, without waiting for more of the
    // list.
    bool LineBuffered() const;

    int ErrorNumber() const { return m_error; }
    // The bytes of the list consumed up to the end of the last line given.
    std::uint64_t BytesRead() const { return m_consumed; }

private:
    bool Fill();

    int m_fd;
    std::vector<char> m_buffer;
    std::size_t m_start = 0; // the unread bytes are m_buffer[m_start, m_end)
    std::size_t m_end = 0;
    bool m_atEnd = false;
    int m_error = 0;
    std::uint64_t m_consumed = 0;
};
