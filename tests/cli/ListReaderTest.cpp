// The records of batch lists as spreadsheets and editors write them, read at once from a
// file and through a pipe that brings them a few bytes at a time.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "cli/ListReader.h"
#include "tests/support/Bytes.h"

namespace {

using Layout = ListReader::Layout;

// A record as a line of text: "LINE: cell|cell" (or "LINE: text" for a list of lines),
// "LINE: too long", "LINE: refused: why", "LINE: unreadable".
std::string Shown(ListReader::Result result, const ListRecord& record, Layout layout) {
    std::string shown = std::to_string(record.line) + ": ";
    switch (result) {
    case ListReader::Result::Record:
        if (layout == Layout::Lines) {
            return shown + record.text;
        }
        for (std::size_t i = 0; i < record.cells.size(); ++i) {
            shown += (i > 0 ? "|" : "") + record.cells[i];
        }
        return shown;
    case ListReader::Result::TooLong:
        return shown + "too long";
    case ListReader::Result::Refused:
        return shown + "refused: " + record.refusal;
    case ListReader::Result::Unreadable:
        return shown + "unreadable";
    default:
        return shown + "?";
    }
}

// Takes what the reader answers until the end; false when it answers End or Error, or
// wants more input.
bool Take(ListReader& reader, Layout layout, std::vector<std::string>& records, bool buffered) {
    for (;;) {
        ListRecord record;
        const ListReader::Result result =
            buffered ? reader.NextBuffered(record) : reader.Next(record);
        if (result == ListReader::Result::NeedsInput || result == ListReader::Result::End ||
            result == ListReader::Result::Error) {
            return false;
        }
        records.push_back(Shown(result, record, layout));
        if (result == ListReader::Result::Unreadable) {
            return false;
        }
    }
}

// A file in memory that holds `list`, read from its start; closed by the caller.
int ListFile(const std::string& list) {
    const int fd = ::memfd_create("list", MFD_CLOEXEC);
    EXPECT_EQ(::write(fd, list.data(), list.size()), static_cast<ssize_t>(list.size()));
    ::lseek(fd, 0, SEEK_SET);
    return fd;
}

std::vector<std::string> ReadFile(const std::string& list, Layout layout) {
    const int fd = ListFile(list);
    ListReader reader(fd, layout);
    std::vector<std::string> records;
    Take(reader, layout, records, false);
    ::close(fd);
    return records;
}

// The list through a pipe, `piece` bytes at a time: each piece is read, and every record
// it completes taken, before the next one is written.
std::vector<std::string> ReadInPieces(const std::string& list, Layout layout, std::size_t piece) {
    int ends[2];
    EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    ListReader reader(ends[0], layout);
    std::vector<std::string> records;
    const auto unreadable = [&records] {
        return !records.empty() && records.back().ends_with("unreadable");
    };
    for (std::size_t at = 0; at < list.size() && !unreadable(); at += piece) {
        const std::size_t size = std::min(piece, list.size() - at);
        EXPECT_EQ(::write(ends[1], list.data() + at, size), static_cast<ssize_t>(size));
        reader.ReadMore();
        Take(reader, layout, records, true);
    }
    ::close(ends[1]);
    if (!unreadable()) {
        Take(reader, layout, records, false);
    }
    ::close(ends[0]);
    return records;
}

struct ListCase {
    const char* name;
    Layout layout;
    std::string list;
    std::vector<std::string> records;
    friend void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }
};

const std::string kBom = "\xEF\xBB\xBF";
const std::string kLongCell(5000, 'x');

// Each list and its records as written by hand from RFC 4180 and the way spreadsheets save
// CSV and "Unicode text".
const ListCase kCases[] = {
    {"QuotedLineBreakStaysInItsCell",
     Layout::Cells,
     "code;owner\nIT-1;\"Jos\u00E9\nN\u00FA\u00F1ez\"\nIT-2;Ann\n",
     {"1: code|owner", "2: IT-1|Jos\u00E9\nN\u00FA\u00F1ez", "4: IT-2|Ann"}},
    {"QuotedLinesAreNoRecords",
     Layout::Cells,
     "code;note\nIT-1;\"moved from\nIT-9; see ticket\"\nIT-2;ok\n",
     {"1: code|note", "2: IT-1|moved from\nIT-9; see ticket", "4: IT-2|ok"}},
    {"QuotedCellInATabList", Layout::Cells, "IT-1\t\"A B\"\tR\n", {"1: IT-1|A B|R"}},
    {"EmptyCellsInATabList", Layout::Cells, "\tA\t\tB\t\n", {"1: |A||B|"}},
    {"EmptyCellsInASemicolonList", Layout::Cells, ";A;;B;\n", {"1: |A||B|"}},
    {"EmptyCellsInACommaList", Layout::Cells, ",A,,B,\n", {"1: |A||B|"}},
    {"QuotesDoubledAndSeparatorsInQuotes",
     Layout::Cells,
     "\"say \"\"hi\"\"\",\"1;2\",\"a,b\",\"\"\"\"\n",
     {"1: say \"hi\"|1;2|a,b|\""}},
    {"BlanksAroundCellsButNotInsideQuotes",
     Layout::Cells,
     " a , \" b \" ,c d  \n",
     {"1: a| b |c d"}},
    {"CrLf",
     Layout::Cells,
     "a,1\r\n\"b\",\"2\" \r\nx,\"l1\r\nl2\"\r\n",
     {"1: a|1", "2: b|2", "3: x|l1\r\nl2"}},
    {"CarriageReturnsAlone",
     Layout::Cells,
     "a;1\rb;\"2\r3\"\rc;4",
     {"1: a|1", "2: b|2\r3", "4: c|4"}},
    {"LinesEndedByCarriageReturnsAlone",
     Layout::Lines,
     "12\r34\r\r56",
     {"1: 12", "2: 34", "4: 56"}},
    {"LinesKeepQuotesAndSeparators",
     Layout::Lines,
     "\"A\";B\n\t C \r\n",
     {"1: \"A\";B", "2: \t C \r"}},
    {"Utf8ByteOrderMark", Layout::Cells, kBom + "42,a\n", {"1: 42|a"}},
    {"Utf8ByteOrderMarkOfALineList", Layout::Lines, kBom + "12\n", {"1: 12"}},
    {"Utf16LittleEndianUnicodeText",
     Layout::Cells,
     Utf16(u"Name\tCode\r\n\"Bin \"\"4\"\"\"\t0042\r\n\u00C9t\u00E9\t\t7\r\n"),
     {"1: Name|Code", "2: Bin \"4\"|0042", "3: \u00C9t\u00E9||7"}},
    {"Utf16BigEndianQuotedLineBreak",
     Layout::Cells,
     Utf16(u"a,\"x\ny\"\nb,c", true),
     {"1: a|x\ny", "3: b|c"}},
    // A surrogate without its pair, and an odd byte at the end: a byte that no UTF-8 has.
    {"Utf16WhatIsNoUtf16",
     Layout::Cells,
     Utf16(u"A,\xD800x\nB,C") + std::string(1, 'D'),
     {"1: A|\xFFx", "2: B|C\xFF"}},
    {"BlankRowsAreNoRecords",
     Layout::Cells,
     "\n , ,\n\r\n\t\nA,1\n\"\",\"\"\n",
     {"5: A|1", "6: |"}},
    {"SeparatorDecidedByTheFirstLineWithOne",
     Layout::Cells,
     "123\n4;5\n6,7\n",
     {"1: 123", "2: 4|5", "3: 6,7"}},
    {"TabWinsOverCommasAndSemicolonsOverDecimalCommas",
     Layout::Cells,
     "Smith, J.\t1,5;x\n",
     {"1: Smith, J.|1,5;x"}},
    {"SemicolonWinsOverDecimalCommas", Layout::Cells, "1,5;123\n", {"1: 1,5|123"}},
    // As lists written by hand have it: 24" is a character of its cell.
    {"QuoteInsideACellWithoutQuotes",
     Layout::Cells,
     "24\" monitor,M-1\nsay \"hi\",M-2\n",
     {"1: 24\" monitor|M-1", "2: say \"hi\"|M-2"}},
    {"TextAfterAClosingQuote",
     Layout::Cells,
     "\"12\"3,4\n\"5\" \"6\",7\nA,5\n",
     {"1: refused: text follows a quoted field", "2: refused: text follows a quoted field",
      "3: A|5"}},
    {"QuoteNeverClosed",
     Layout::Cells,
     "A,1\nB,\"2\nC,3\n",
     {"1: A|1", "2: refused: a quoted field has no closing quote"}},
    {"RecordTooLongThenTheNext",
     Layout::Cells,
     "A,1\nB,\"" + kLongCell + "\n" + kLongCell + "\"\nC," + kLongCell + "\nD,4\n",
     {"1: A|1", "2: too long", "4: too long", "5: D|4"}},
    {"LineTooLongThenTheNext",
     Layout::Lines,
     "A\n" + kLongCell + "\nB",
     {"1: A", "2: too long", "3: B"}},
    {"LongBlankLinesAreNoRecords", Layout::Cells, std::string(5000, ' ') + "\nA\n", {"2: A"}},
    {"LongBlankLinesAreNoLines", Layout::Lines, std::string(5000, ' ') + "\nA\n", {"2: A"}},
    // The longest record kept: 4096 bytes before its line end (a CR before LF is one).
    {"LongestRecord",
     Layout::Cells,
     "A," + std::string(4094, 'y') + "\nB," + std::string(4093, 'y') + "\r\nC," +
         std::string(4094, 'y') + "\r\n",
     {"1: A|" + std::string(4094, 'y'), "2: B|" + std::string(4093, 'y'), "3: too long"}},
    // A quoted cell of more than a mebibyte: where the list goes on cannot be known.
    {"QuotedCellWithoutEnd",
     Layout::Cells,
     "A,1\nB,\"" + std::string((1 << 20) + 10, 'z') + "\"\nC,3\n",
     {"1: A|1", "2: unreadable"}},
    {"EmptyList", Layout::Cells, "", {}},
    {"ByteOrderMarkAlone", Layout::Lines, kBom, {}},
};

class ListReaderTest : public testing::TestWithParam<ListCase> {};

TEST_P(ListReaderTest, GivesTheRecordsAndTheLinesTheyStartOn) {
    const ListCase& c = GetParam();
    EXPECT_EQ(ReadFile(c.list, c.layout), c.records);
}

TEST_P(ListReaderTest, GivesTheSameRecordsWhateverPiecesTheListComesIn) {
    const ListCase& c = GetParam();
    // A byte at a time cuts every character, quote and line end; a large list comes in
    // pieces of a prime size that fall everywhere in the reader's buffer.
    const std::size_t piece = c.list.size() < 20000 ? 1 : 4093;
    EXPECT_EQ(ReadInPieces(c.list, c.layout, piece), c.records);
}

INSTANTIATE_TEST_SUITE_P(Lists, ListReaderTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ListReader, CountsTheBytesReadUpToTheRecordGiven) {
    const std::string list = "A,1\n\nB,\"2\n3\"\n";
    const int fd = ListFile(list);
    ListReader reader(fd, Layout::Cells);
    ListRecord record;
    ASSERT_EQ(reader.Next(record), ListReader::Result::Record);
    EXPECT_EQ(reader.BytesRead(), 4u);
    ASSERT_EQ(reader.Next(record), ListReader::Result::Record);
    EXPECT_EQ(reader.BytesRead(), list.size());
    EXPECT_EQ(reader.Next(record), ListReader::Result::End);
    ::close(fd);
}

TEST(ListReader, ReportsAFailedRead) {
    ListReader reader(-1, Layout::Lines);
    ListRecord record;
    EXPECT_EQ(reader.Next(record), ListReader::Result::Error);
    EXPECT_EQ(reader.ErrorNumber(), EBADF);
}

} // namespace
