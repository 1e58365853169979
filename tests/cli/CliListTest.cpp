// Batch lists as editors and spreadsheets write them, through orvane-cli: a byte-order
// mark, blanks, CRLF, CSV columns with quotes, a header, repeated codes, and the names and
// extensions of the files.
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "CliFixture.h"
#include "tests/support/WindowlessImage.h"

namespace {

struct ListCase {
    const char* name;
    std::string list;
    std::vector<std::string> args; // besides "-a -b list.txt -d out"
    int exitCode;
    std::vector<std::string> said;            // standard error's lines, in order
    std::map<std::string, std::string> files; // the names in out/, and each one's code
    ImageFormat format = ImageFormat::Bmp;
    friend void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }
};

class CliListTest : public CliTest, public testing::WithParamInterface<ListCase> {};

TEST_P(CliListTest, WritesTheGoodLinesAndReportsTheOthers) {
    const ListCase& c = GetParam();
    WriteBytes(folder / "list.txt", AsBytes(c.list));
    std::vector<std::string> args{"-a", "-b", "list.txt", "-d", "out"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProcessResult r = Run(args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_EQ(Lines(r.err), c.said);
    std::set<std::string> expected{"list.txt", "out"};
    for (const auto& [name, code] : c.files) {
        expected.insert("out/" + name);
        EXPECT_EQ(ReadBytes(folder / ("out/" + name)),
                  WindowlessImage(code, true, {c.format, BarColor::Black, {}, code}))
            << name;
    }
    EXPECT_EQ(folder.Listing(), expected);
}

const std::string kBom = "\xEF\xBB\xBF";
const std::string kNoUtf16 =
    "the line is not UTF-16 text (a surrogate without its pair, or an odd byte at the end)";

INSTANTIATE_TEST_SUITE_P(
    Lists, CliListTest,
    testing::Values(
        ListCase{"ByteOrderMarkBlanksTabsAndCrLf",
                 kBom + "12\r\n  34\t\r\n\r\n \t \r\n\t56 \r\n",
                 {},
                 0,
                 {},
                 {{"12.bmp", "12"}, {"34.bmp", "34"}, {"56.bmp", "56"}}},
        ListCase{"FormatGivesTheExtension",
                 "1\n22\n",
                 {"-f", "PNG"},
                 0,
                 {},
                 {{"1.png", "1"}, {"22.png", "22"}},
                 ImageFormat::Png},
        ListCase{"SvgFiles",
                 "1\n22\n",
                 {"--format=svg"},
                 0,
                 {},
                 {{"1.svg", "1"}, {"22.svg", "22"}},
                 ImageFormat::Svg},
        ListCase{"NamePattern",
                 "5\n\n6\n",
                 {"--name", "asset-{line}-{code}", "-f", "png"},
                 0,
                 {},
                 {{"asset-1-5.png", "5"}, {"asset-3-6.png", "6"}},
                 ImageFormat::Png},
        // The header is a bad line like any other; quotes hold the separator as text.
        ListCase{"CsvColumnWithQuotesAndAHeader",
                 kBom + "name,code\n\"Smith, J.\",\"42\"\n\"Bin 4\", 7 \n",
                 {"--column", "2"},
                 1,
                 {"list.txt:1: invalid character 'c' at position 1: a code holds digits only" +
                  kLettersHint},
                 {{"42.bmp", "42"}, {"7.bmp", "7"}}},
        ListCase{"SkipHeader",
                 kBom + "name,code\n\"Smith, J.\",\"42\"\n\"Bin 4\", 7 \n",
                 {"--column", "2", "--skip-header"},
                 0,
                 {},
                 {{"42.bmp", "42"}, {"7.bmp", "7"}}},
        ListCase{
            "SkipHeaderOfAPlainList", "\ncode\n9\n", {"--skip-header"}, 0, {}, {{"9.bmp", "9"}}},
        // Semicolons win over the decimal commas of a spreadsheet in a comma locale.
        ListCase{"SemicolonsAndDecimalCommas",
                 "Bin;Weight;Code\r\n4;1,5;0042\r\n5;2,25;\"0043\"\r\n",
                 {"--column=3", "--skip-header"},
                 0,
                 {},
                 {{"0042.bmp", "0042"}, {"0043.bmp", "0043"}}},
        ListCase{
            "Tabs", "a, b\t1\nc\t2\n", {"--column", "2"}, 0, {}, {{"1.bmp", "1"}, {"2.bmp", "2"}}},
        // A row of empty fields is a blank line; a missing or empty field is a bad line.
        ListCase{"MissingEmptyAndMalformedFields",
                 "a,1\nb\nc,\n,,\n\"3,d\n",
                 {"--column", "2"},
                 1,
                 {"list.txt:2: has 1 field, no field 2", "list.txt:3: field 2 is empty",
                  "list.txt:5: a quoted field has no closing quote"},
                 {{"1.bmp", "1"}}},
        ListCase{"RepeatedCodesAreWrittenOnce",
                 "1\n2\n 1\n2\r\n3\n1\n",
                 {},
                 1,
                 {"list.txt:3: duplicate of line 1", "list.txt:4: duplicate of line 2",
                  "list.txt:6: duplicate of line 1"},
                 {{"1.bmp", "1"}, {"2.bmp", "2"}, {"3.bmp", "3"}}},
        // Code 11 on line 1 and code 1 on line 11 both make 111.bmp: the first one stays.
        ListCase{"ANameMadeBeforeIsABadLine",
                 "11\n2\n3\n4\n5\n6\n7\n8\n9\n10\n1\n",
                 {"--name", "{code}{line}"},
                 1,
                 {"list.txt:11: name 111.bmp was made for line 1"},
                 {{"111.bmp", "11"},
                  {"22.bmp", "2"},
                  {"33.bmp", "3"},
                  {"44.bmp", "4"},
                  {"55.bmp", "5"},
                  {"66.bmp", "6"},
                  {"77.bmp", "7"},
                  {"88.bmp", "8"},
                  {"99.bmp", "9"},
                  {"1010.bmp", "10"}}},
        ListCase{"RepeatedCodeWithALineInTheName",
                 "8\n8\n",
                 {"--name", "{line}"},
                 1,
                 {"list.txt:2: duplicate of line 1"},
                 {{"1.bmp", "8"}}},
        // The mark before the first code of the list, not before a header.
        ListCase{"ByteOrderMarkBeforeTheFirstField",
                 kBom + "42,a\n7,b\n",
                 {"--column", "1"},
                 0,
                 {},
                 {{"42.bmp", "42"}, {"7.bmp", "7"}}},
        // A spreadsheet's "Unicode text": UTF-16 with tabs and CRLF.
        ListCase{"Utf16LittleEndianUnicodeText",
                 Utf16(u"Name\tCode\r\nBin 4\t0042\r\n\u00C9t\u00E9\t7\r\n"),
                 {"--column", "2", "--skip-header"},
                 0,
                 {},
                 {{"0042.bmp", "0042"}, {"7.bmp", "7"}}},
        ListCase{"Utf16BigEndianWithoutALastLineFeed",
                 Utf16(u"12\n34", true),
                 {},
                 0,
                 {},
                 {{"12.bmp", "12"}, {"34.bmp", "34"}}},
        // What is not a digit is refused as in UTF-8: an accented letter (C3 89); what is
        // no UTF-16, a surrogate without its pair and a last odd byte, is a bad line too.
        ListCase{"Utf16BadCharacters",
                 Utf16(u"1\n\u00C92\n\xD800"
                       u"3\n4\n5") +
                     std::string(1, '\0'),
                 {},
                 1,
                 {"list.txt:2: invalid character '\\xC3' at position 1: a code holds digits only",
                  "list.txt:3: " + kNoUtf16, "list.txt:5: " + kNoUtf16},
                 {{"1.bmp", "1"}, {"4.bmp", "4"}}},
        ListCase{"BadLinesInLineOrder",
                 "7\nx\n7\n12a\n" + std::string(19, '9') + "\n",
                 {},
                 1,
                 {"list.txt:2: invalid character 'x' at position 1: a code holds digits only" +
                      kLettersHint,
                  "list.txt:3: duplicate of line 1",
                  "list.txt:4: invalid character 'a' at position 3: a code holds digits only" +
                      kLettersHint,
                  "list.txt:5: code of 19 digits: at most 18 are allowed"},
                 {{"7.bmp", "7"}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
