#include "CsvRecordParser.h"

#include <csv.h>

#include <cstdlib>
#include <new>

namespace {

// Strict: text after a closing quote is an error, and so is a quote that is never closed
// at the end of the list. Empty cells without quotes come as null, so that an empty row of
// separators can be told from one of empty quotes; every line end is reported, so that an
// empty line ends a record of no cells and the next record's first line is known.
constexpr unsigned char kOptions = CSV_STRICT | CSV_STRICT_FINI | CSV_EMPTY_IS_NULL | CSV_REPALL_NL;

// The blanks around a cell; a carriage return is one where line feeds end the lines, so
// that CRLF lists read as LF ones. libcsv never takes the separator for a blank.
int IsBlankBeforeLineFeed(unsigned char c) { return c == ' ' || c == '\t' || c == '\r'; }
int IsBlank(unsigned char c) { return c == ' ' || c == '\t'; }
int IsLineFeed(unsigned char c) { return c == '\n'; }
int IsCarriageReturn(unsigned char c) { return c == '\r'; }

// libcsv's buffer of the cell under way grows by this much at a time, never past
// kMaxCellBytes.
constexpr std::size_t kCellBlockBytes = 64 * 1024;

void* BoundedRealloc(void* block, std::size_t size) {
    return size > CsvRecordParser::kMaxCellBytes ? nullptr : std::realloc(block, size);
}

} // namespace

CsvRecordParser::CsvRecordParser(std::size_t maxRecordBytes)
    : m_parser(std::make_unique<csv_parser>()), m_maxRecordBytes(maxRecordBytes) {
    if (csv_init(m_parser.get(), kOptions) != 0) {
        throw std::bad_alloc();
    }
    csv_set_realloc_func(m_parser.get(), BoundedRealloc);
    csv_set_blk_size(m_parser.get(), kCellBlockBytes);
    SetLineEnd('\n');
    SetSeparator('\t');
}

CsvRecordParser::~CsvRecordParser() { csv_free(m_parser.get()); }

void CsvRecordParser::SetSeparator(char separator) {
    csv_set_delim(m_parser.get(), static_cast<unsigned char>(separator));
}

void CsvRecordParser::SetLineEnd(char lineEnd) {
    m_lineEnd = lineEnd;
    const bool lineFeed = lineEnd == '\n';
    csv_set_term_func(m_parser.get(), lineFeed ? IsLineFeed : IsCarriageReturn);
    csv_set_space_func(m_parser.get(), lineFeed ? IsBlankBeforeLineFeed : IsBlank);
}

void CsvRecordParser::OnCell(void* cell, std::size_t size, void* parser) {
    CsvRecord& record = static_cast<CsvRecordParser*>(parser)->m_record;
    if (cell != nullptr) {
        record.blank = false;
    }
    if (!record.tooLong) {
        record.cells.emplace_back(cell != nullptr ? static_cast<const char*>(cell) : "",
                                  cell != nullptr ? size : 0);
    }
}

void CsvRecordParser::OnRecordEnd(int, void* parser) {
    static_cast<CsvRecordParser*>(parser)->m_ended = true;
}

void CsvRecordParser::StartRecord() {
    m_ended = false;
    m_recordBytes = 0;
    m_record.cells.clear();
    m_record.blank = true;
    m_record.tooLong = false;
    m_record.refusal.clear();
}

void CsvRecordParser::Reset() {
    // Ended without the strict checks, and without a word to the callbacks: the parser
    // starts on a new record, its buffer kept.
    csv_set_opts(m_parser.get(), 0);
    csv_fini(m_parser.get(), nullptr, nullptr, nullptr);
    csv_set_opts(m_parser.get(), kOptions);
}

CsvRecordParser::Step CsvRecordParser::SkipLine(std::string_view bytes, std::string refusal) {
    Reset();
    m_record.blank = false;
    if (refusal.empty()) {
        m_record.tooLong = true;
        m_record.cells.clear();
    } else if (m_record.refusal.empty()) {
        m_record.refusal = std::move(refusal);
    }
    m_skipping = !bytes.ends_with(m_lineEnd);
    m_ended = !m_skipping;
    return m_ended ? Step::Ended : Step::Pending;
}

CsvRecordParser::Step CsvRecordParser::Feed(std::string_view bytes) {
    if (m_ended) {
        StartRecord();
    }
    // The record's bytes, without the line end that ends it.
    m_recordBytes += bytes.size();
    const std::size_t recordBytes = m_recordBytes - (bytes.ends_with(m_lineEnd) ? 1 : 0);
    if (recordBytes > m_maxRecordBytes && !m_record.tooLong) {
        m_record.tooLong = true;
        m_record.cells.clear();
    }
    if (m_skipping) {
        m_skipping = !bytes.ends_with(m_lineEnd);
        m_ended = !m_skipping;
        return m_ended ? Step::Ended : Step::Pending;
    }
    csv_parser* parser = m_parser.get();
    for (std::size_t at = 0; at < bytes.size();) {
        at += csv_parse(parser, bytes.data() + at, bytes.size() - at, OnCell, OnRecordEnd, this);
        if (at == bytes.size()) {
            break;
        }
        // libcsv stopped before bytes[at]. Whether the cell under way began with a quote is
        // the parser's own state, in the members its header declares.
        const bool quoted = parser->quoted != 0;
        if (csv_error(parser) == CSV_EPARSE && !quoted) {
            // A quote inside a cell that does not begin with one: a character of the cell.
            csv_set_opts(parser, kOptions & ~CSV_STRICT);
            at += csv_parse(parser, bytes.data() + at, 1, OnCell, OnRecordEnd, this);
            csv_set_opts(parser, kOptions);
        } else if (csv_error(parser) == CSV_EPARSE) {
            return SkipLine(bytes, "text follows a quoted field");
        } else if (!quoted) {
            // A cell without quotes longer than the parser holds ends with its line.
            return SkipLine(bytes, {});
        } else {
            Reset();
            return Step::Unreadable;
        }
    }
    return m_ended ? Step::Ended : Step::Pending;
}

CsvRecordParser::Step CsvRecordParser::Finish() {
    if (m_ended) {
        StartRecord();
    }
    if (m_skipping) {
        m_skipping = false;
        m_ended = true;
        return Step::Ended;
    }
    if (csv_fini(m_parser.get(), OnCell, OnRecordEnd, this) != 0) {
        Reset();
        m_record.blank = false;
        m_record.refusal = "a quoted field has no closing quote";
        m_ended = true;
    }
    return m_ended ? Step::Ended : Step::Pending;
}
