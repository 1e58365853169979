#include "ListReader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string_view>

#include "platform/files/Descriptor.h"

namespace {

constexpr std::size_t kBufferBytes = 64 * 1024;
// The UTF-16 bytes decoded at a time: their UTF-8, at most one and a half times as many
// bytes, fits the buffer beside a line that is not yet whole.
constexpr std::size_t kUtf16Bytes = kBufferBytes / 4;
static_assert(ListReader::kMaxRecordBytes + Utf16Decoder::MaxOutput(kUtf16Bytes) <= kBufferBytes);

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kSeparators = "\t;,"; // in the order they win

bool IsBlankByte(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

} // namespace

ListReader::ListReader(int fd, Layout layout)
    : m_fd(fd), m_layout(layout), m_buffer(kBufferBytes) {}

// Reads up to `size` bytes of the list; 0 at the end or on an error.
std::size_t ListReader::Read(char* into, std::size_t size) {
    const ssize_t got = ReadSome(m_fd, into, size);
    if (got < 0) {
        m_error = errno;
        return 0;
    }
    m_atEnd = got == 0;
    m_listBytes += static_cast<std::uint64_t>(got);
    return static_cast<std::size_t>(got);
}

// Looks at the first bytes read for the byte-order mark of UTF-16; false while there are
// too few to tell. A UTF-16 list's bytes after the mark are decoded into the buffer.
bool ListReader::DecideEncoding() {
    const auto byte = [this](std::size_t i) { return static_cast<unsigned char>(m_buffer[i]); };
    if (m_end == 1 && !m_atEnd && m_error == 0 && (byte(0) == 0xFF || byte(0) == 0xFE)) {
        return false;
    }
    m_encodingKnown = true;
    if (m_end >= 2 &&
        ((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF))) {
        m_utf16 =
            std::make_unique<Utf16Decoder>(byte(0) == 0xFF ? Utf16Decoder::ByteOrder::LittleEndian
                                                           : Utf16Decoder::ByteOrder::BigEndian);
        m_utf16Bytes.assign(m_buffer.begin() + 2,
                            m_buffer.begin() + static_cast<std::ptrdiff_t>(m_end));
        m_end = m_utf16->Decode(m_utf16Bytes.data(), m_utf16Bytes.size(), m_buffer.data());
        if (m_atEnd) {
            m_end += m_utf16->Finish(m_buffer.data() + m_end);
        }
        m_textBytes = m_end;
        m_utf16Bytes.resize(kUtf16Bytes);
    }
    return true;
}

// Reads once more into the buffer after what is left unread, which is never more than a
// record may be.
void ListReader::ReadMore() {
    if (m_start > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_start, m_end - m_start);
        m_end -= m_start;
        m_start = 0;
    }
    if (m_utf16) {
        // The UTF-8 of kUtf16Bytes fits after the unread part of the buffer.
        const std::size_t got = Read(m_utf16Bytes.data(), m_utf16Bytes.size());
        std::size_t made = m_utf16->Decode(m_utf16Bytes.data(), got, m_buffer.data() + m_end);
        if (m_atEnd) {
            made += m_utf16->Finish(m_buffer.data() + m_end + made);
        }
        m_end += made;
        m_textBytes += made;
    } else if (m_encodingKnown) {
        m_end += Read(m_buffer.data() + m_end, m_buffer.size() - m_end);
    } else {
        // The first bytes, which may have to be decoded into the buffer.
        m_end += Read(m_buffer.data() + m_end, kUtf16Bytes - m_end);
        DecideEncoding();
    }
}

// Notes `used` bytes of the buffer as consumed, and how much of the list that is: of a
// UTF-16 list, the share of the text decoded so far, which never goes back.
void ListReader::Consume(std::size_t used) {
    m_start += used;
    m_textConsumed += used;
    if (!m_utf16) {
        m_consumed = m_textConsumed;
    } else if (m_textBytes > 0) {
        const auto share = static_cast<std::uint64_t>(static_cast<double>(m_textConsumed) /
                                                      static_cast<double>(m_textBytes) *
                                                      static_cast<double>(m_listBytes));
        m_consumed = std::max(m_consumed, std::min(share, m_listBytes));
    }
}

bool ListReader::Begin() {
    const std::string_view unread(m_buffer.data() + m_start, m_end - m_start);
    const bool whole = m_atEnd || m_error != 0;
    if (!m_encodingKnown ||
        (!whole && unread.size() < kByteOrderMark.size() && kByteOrderMark.starts_with(unread))) {
        return false;
    }
    const std::size_t mark = unread.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    // The first line end tells CR lists from LF and CRLF ones: a carriage return at the
    // end of what is read may yet be followed by a line feed.
    const std::size_t end = unread.find_first_of("\r\n", mark);
    if (end == std::string_view::npos) {
        if (!whole && unread.size() - mark <= kMaxRecordBytes) {
            return false;
        }
    } else if (unread[end] == '\r') {
        if (end + 1 == unread.size() && !whole) {
            return false;
        }
        m_lineEnd = end + 1 < unread.size() && unread[end + 1] == '\n' ? '\n' : '\r';
    }
    m_cells.SetLineEnd(m_lineEnd);
    Consume(mark);
    m_begun = true;
    return true;
}

ListReader::Result ListReader::Next(ListRecord& record) {
    for (;;) {
        const Result result = NextBuffered(record);
        if (result != Result::NeedsInput) {
            return result;
        }
        ReadMore();
    }
}

ListReader::Result ListReader::NextBuffered(ListRecord& record) {
    if (m_error != 0) {
        return Result::Error;
    }
    if (!m_begun && !Begin()) {
        return Result::NeedsInput;
    }
    record.utf16 = m_utf16 != nullptr;
    return m_layout == Layout::Lines ? NextLine(record) : NextCells(record);
}

ListReader::Result ListReader::NextLine(ListRecord& record) {
    for (;;) {
        const char* begin = m_buffer.data() + m_start;
        const std::size_t unread = m_end - m_start;
        const auto* end =
            static_cast<const char*>(std::memchr(begin + m_scanned, m_lineEnd, unread - m_scanned));
        const std::size_t length = end != nullptr ? static_cast<std::size_t>(end - begin) : unread;
        m_tooLong = m_tooLong || length > kMaxRecordBytes;
        if (end == nullptr && !m_atEnd && !m_tooLong) {
            m_scanned = length;
            return Result::NeedsInput;
        }
        if (end == nullptr && m_atEnd && length == 0 && !m_tooLong) {
            return Result::End;
        }
        if (m_tooLong) {
            m_blank = m_blank && std::all_of(begin, begin + length, IsBlankByte);
        } else {
            record.text.assign(begin, length);
        }
        Consume(end != nullptr ? length + 1 : length);
        m_scanned = 0;
        if (end == nullptr && !m_atEnd) {
            return Result::NeedsInput; // the bytes of a line too long let go, on to its end
        }
        const bool tooLong = m_tooLong;
        const bool blank = tooLong ? m_blank : std::all_of(begin, begin + length, IsBlankByte);
        m_tooLong = false;
        m_blank = true;
        record.line = m_line++;
        if (!blank) {
            return tooLong ? Result::TooLong : Result::Record;
        }
    }
}

// Decides the separator from a line of the record under way, when it has one outside
// quotes: the first of tab, semicolon and comma. As libcsv reads a record, a quote opens
// quotes only at the start of a cell, and "" inside them is a quote; any of the three
// ends a cell here.
void ListReader::DecideSeparator(const char* bytes, std::size_t size) {
    unsigned found = 0;
    SeparatorScan& scan = m_scan;
    for (std::size_t i = 0; i < size; ++i) {
        const char c = bytes[i];
        if (scan.quoted) {
            scan.quoted = c != '"';
            scan.closed = c == '"';
            continue;
        }
        if (c == '"' && scan.closed) {
            scan.quoted = true; // "" inside quotes
            continue;
        }
        scan.closed = false;
        if (const std::size_t at = kSeparators.find(c); at != std::string_view::npos) {
            found |= 1u << at;
            scan.cellStart = true;
        } else if (c == '"' && scan.cellStart) {
            scan.quoted = true;
        } else if (!IsBlankByte(c) && c != '\n') {
            scan.cellStart = false;
        }
    }
    for (std::size_t i = 0; i < kSeparators.size(); ++i) {
        if ((found & 1u << i) != 0) {
            m_cells.SetSeparator(kSeparators[i]);
            m_separatorKnown = true;
            return;
        }
    }
}

ListReader::Result ListReader::NextCells(ListRecord& record) {
    for (;;) {
        const char* begin = m_buffer.data() + m_start;
        const std::size_t unread = m_end - m_start;
        CsvRecordParser::Step step = CsvRecordParser::Step::Pending;
        bool lineEnded = false;
        if (unread == 0) {
            if (!m_atEnd) {
                return Result::NeedsInput;
            }
            step = m_cells.Finish();
            if (step == CsvRecordParser::Step::Pending) {
                return Result::End;
            }
        } else {
            // A line at a time, so that a record ends only where a line does.
            const auto* end = static_cast<const char*>(std::memchr(begin, m_lineEnd, unread));
            const std::size_t size =
                end != nullptr ? static_cast<std::size_t>(end - begin) + 1 : unread;
            if (!m_separatorKnown) {
                DecideSeparator(begin, size);
            }
            step = m_cells.Feed({begin, size});
            if (m_recordText.size() <= kMaxRecordBytes) {
                m_recordText.append(begin, size);
            }
            Consume(size);
            lineEnded = end != nullptr;
        }
        record.line = m_recordLine;
        m_line += lineEnded ? 1 : 0;
        if (step == CsvRecordParser::Step::Unreadable) {
            record.refusal = "a quoted field runs on for more than " +
                             std::to_string(CsvRecordParser::kMaxCellBytes >> 20) +
                             " MiB: its closing quote is missing? The list is not read further";
            return Result::Unreadable;
        }
        if (step == CsvRecordParser::Step::Pending) {
            continue;
        }
        m_recordLine = m_line;
        m_scan = {};
        record.text.swap(m_recordText);
        m_recordText.clear();
        if (record.text.ends_with(m_lineEnd)) {
            record.text.pop_back();
        }
        CsvRecord& cells = m_cells.Record();
        if (!cells.refusal.empty()) {
            record.refusal = cells.refusal;
            return Result::Refused;
        }
        if (cells.blank) {
            continue;
        }
        if (cells.tooLong) {
            return Result::TooLong;
        }
        record.cells.swap(cells.cells);
        return Result::Record;
    }
}
