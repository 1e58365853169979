#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct csv_parser;

// A record of a CSV list as CsvRecordParser gives it.
struct CsvRecord {
    std::vector<std::string> cells;
    bool blank = true;    // an empty row: no cell, or only empty cells without quotes
    bool tooLong = false; // longer than the parser's bound: its cells are not kept
    std::string refusal;  // why it is no CSV record ("text follows a quoted field"), or empty
};

// Splits the text of a CSV list into records and their cells as RFC 4180 and spreadsheets
// write them, through libcsv: a cell may stand in double quotes, inside which "" is one
// quote and separators and line breaks are text; blanks and tabs around a cell without
// quotes, and between a closing quote and its separator, are not part of it; a carriage
// return before a line feed is a blank. Two things go further than RFC 4180, as lists
// written by hand have them: a quote inside a cell that does not start with one is a
// character of the cell (24" monitor), and a list whose line ends are carriage returns
// alone is read with those. Text after a closing quote, and a quote that is never closed,
// make the record a bad one; the list goes on on the next line. Memory stays bounded: the
// cells of a record longer than the bound are not kept, and a quoted cell of more than
// kMaxCellBytes, the end of which could only be found by keeping it, ends the reading.
class CsvRecordParser {
public:
    // The longest cell the parser holds while it looks for the cell's end.
    static constexpr std::size_t kMaxCellBytes = 1 << 20;

    // What the bytes fed came to.
    enum class Step {
        Pending,    // the record goes on
        Ended,      // a record ended: Record() holds it until the next Feed
        Unreadable, // a quoted cell passed kMaxCellBytes: where the list goes on is unknown
    };

    explicit CsvRecordParser(std::size_t maxRecordBytes);
    ~CsvRecordParser();
    CsvRecordParser(const CsvRecordParser&) = delete;
    CsvRecordParser& operator=(const CsvRecordParser&) = delete;

    // The separator of the cells, before the bytes it separates are fed.
    void SetSeparator(char separator);
    // The byte that ends a line: '\n' (the default) or '\r'; before any byte is fed.
    void SetLineEnd(char lineEnd);

    // Feeds the next bytes of the list, which hold a line end only as their last byte: a
    // record ends only at the end of a line.
    Step Feed(std::string_view bytes);
    // The end of the list, which ends a last record that has no line end.
    Step Finish();

    const CsvRecord& Record() const { return m_record; }
    CsvRecord& Record() { return m_record; }

private:
    static void OnCell(void* cell, std::size_t size, void* parser);
    static void OnRecordEnd(int end, void* parser);
    void StartRecord();
    // Lets go of the record's cell under way, and of the rest of its line.
    Step SkipLine(std::string_view bytes, std::string refusal);
    void Reset();

    std::unique_ptr<csv_parser> m_parser;
    std::size_t m_maxRecordBytes;
    char m_lineEnd = '\n';
    std::size_t m_recordBytes = 0;
    bool m_ended = false;    // Record() is a whole record
    bool m_skipping = false; // the rest of a bad record's line is being let go
    CsvRecord m_record;
};
