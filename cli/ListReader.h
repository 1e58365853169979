#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CsvRecordParser.h"
#include "Utf16Decoder.h"

// A record of a batch list: a line of a list of lines, or the cells of a CSV record.
struct ListRecord {
    long line = 0;                  // the line it starts on, from 1
    std::string text;               // the line, or the CSV record's lines, without the line end
    std::vector<std::string> cells; // of a CSV list: its cells
    std::string refusal;            // why it cannot be read, for Result::Refused and Unreadable
    // The list is UTF-16: Utf16Decoder::kNoCharacter in the text stands for what was no
    // UTF-16.
    bool utf16 = false;
};

// Reads a batch list record by record from a file descriptor through a buffer of fixed
// size, so that memory stays flat whatever comes in: a record longer than any code and its
// text could be is not kept, only reported as too long. A list that starts with the
// byte-order mark of UTF-16, little- or big-endian (a spreadsheet's "Unicode text"), is
// read as the same text in UTF-8; what is no UTF-16 in it (a surrogate without its pair,
// an odd byte at the end) becomes the byte 0xFF, which no UTF-8 text holds, so that it is
// refused wherever it is used. A UTF-8 byte-order mark is skipped. Lines end with a line
// feed (a carriage return before it is a blank), or, in a list whose first line end is a
// carriage return alone, with carriage returns. Blank lines and empty rows are no records.
class ListReader {
public:
    // The longest record kept; the longest code and its lines of text are far shorter.
    static constexpr std::size_t kMaxRecordBytes = 4096;

    enum class Layout {
        Lines, // every line a record, as it is
        Cells, // CSV records (CsvRecordParser), the separator the list's own (below)
    };

    enum class Result {
        Record,     // the next record
        TooLong,    // a record of more than kMaxRecordBytes
        Refused,    // a record that is no CSV: its refusal says why
        Unreadable, // the list cannot be read on from this record: its refusal says why
        NeedsInput, // NextBuffered only: what is read holds no whole record: ReadMore
        End,        // no more records
        Error,      // reading failed: ErrorNumber says why
    };

    // A CSV list's separator is tab, semicolon or comma: the first line that has one of
    // them outside quotes decides which, in that order (a tab-separated line may hold
    // commas in its cells, and a list with semicolons decimal commas), and the rest of the
    // list keeps it.
    ListReader(int fd, Layout layout);

    // The next record, reading as much of the list as that takes.
    Result Next(ListRecord& record);
    // The next record from what is read already, or NeedsInput.
    Result NextBuffered(ListRecord& record);
    // Reads more of the list, waiting for it if need be: one read(2).
    void ReadMore();

    int ErrorNumber() const { return m_error; }
    // The bytes of the list consumed up to the end of the last record given; of a UTF-16
    // list, in proportion to the text given.
    std::uint64_t BytesRead() const { return m_consumed; }

private:
    void Consume(std::size_t used);
    std::size_t Read(char* into, std::size_t size);
    bool DecideEncoding();
    // Skips a UTF-8 byte-order mark and decides the line end, once there is enough text to
    // tell; false while there is not.
    bool Begin();
    Result NextLine(ListRecord& record);
    Result NextCells(ListRecord& record);
    void DecideSeparator(const char* bytes, std::size_t size);

    int m_fd;
    Layout m_layout;
    std::vector<char> m_buffer;
    std::size_t m_start = 0; // the unread bytes are m_buffer[m_start, m_end)
    std::size_t m_end = 0;
    bool m_atEnd = false;
    int m_error = 0;
    std::uint64_t m_consumed = 0;     // of the list
    std::uint64_t m_textConsumed = 0; // of the text in the buffer
    bool m_encodingKnown = false;
    std::unique_ptr<Utf16Decoder> m_utf16; // a UTF-16 list's
    std::vector<char> m_utf16Bytes;        // read, to be decoded into m_buffer
    std::uint64_t m_listBytes = 0;         // read from the list
    std::uint64_t m_textBytes = 0;         // put into m_buffer

    bool m_begun = false;
    char m_lineEnd = '\n';
    long m_line = 1;       // the line of the next byte
    long m_recordLine = 1; // the line of the record under way

    // A line of a list of lines that is not yet whole.
    std::size_t m_scanned = 0; // its unread bytes known to hold no line end
    bool m_tooLong = false;    // its bytes are let go as they come
    bool m_blank = true;       // all that was let go is blank

    CsvRecordParser m_cells{kMaxRecordBytes};
    bool m_separatorKnown = false;
    // Where the scan for the separator is in the record under way.
    struct SeparatorScan {
        bool quoted = false;   // inside quotes
        bool closed = false;   // just after a closing quote
        bool cellStart = true; // nothing but blanks since the cell began
    };
    SeparatorScan m_scan;
    std::string m_recordText; // of the CSV record under way, as long as it may be kept
};
