// Lists as spreadsheets save them, through orvane-cli: records whose quoted cells hold line
// breaks and separators, empty cells in tab lists, a run that has no labels to make, a run
// past the labels it may make, and what a list's bytes may do to file names and messages.
// The labels' text read back with pdftotext.
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "CliFixture.h"

namespace {

using testing::ElementsAre;

using CliSpreadsheetTest = CliLabelsTest;

struct SpreadsheetCase {
    const char* name;
    std::string list;
    std::vector<std::string> text; // of the labels, in order
};

void PrintTo(const SpreadsheetCase& c, std::ostream* os) { *os << c.name; }

class CliSpreadsheetListTest : public CliSpreadsheetTest,
                               public testing::WithParamInterface<SpreadsheetCase> {};

// Each record one label: its code from cell 1, its lines from cells 2 and 3; a line break in
// a cell is a space on the label.
TEST_P(CliSpreadsheetListTest, EveryRecordIsOneLabel) {
    const SpreadsheetCase& c = GetParam();
    WriteList("list.csv", c.list);
    const ProcessResult r =
        Run({"--media", "60x30mm", "-b", "list.csv", "--column", "1", "--skip-header", "--text",
             "owner={2}", "--text", "room={3}", "-o", "tags.pdf"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(TextOf("tags.pdf"), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, CliSpreadsheetListTest,
    testing::Values(
        SpreadsheetCase{"LineBreakInAQuotedCell",
                        "code;owner;room\nIT-1;\"Jos\u00E9\nN\u00FA\u00F1ez\";B.2\nIT-2;Ann;C\n",
                        {"owner=Jos\u00E9 N\u00FA\u00F1ez", "room=B.2", "*IT-1*", "owner=Ann",
                         "room=C", "*IT-2*"}},
        // The second line of the note is no record: no label IT-9.
        SpreadsheetCase{
            "RecordInsideAQuotedCell",
            "code;owner;room\r\nIT-1;\"moved from\r\nIT-9; see ticket\";A\r\nIT-2;ok;B\r\n",
            {"owner=moved from IT-9; see ticket", "room=A", "*IT-1*", "owner=ok", "room=B",
             "*IT-2*"}},
        // "Unicode text": tabs, every cell with a blank or a quote in quotes, empty cells.
        SpreadsheetCase{"UnicodeTextWithQuotesAndEmptyCells",
                        Utf16(u"code\towner\troom\r\nIT-1\t\"A B\"\tR\r\nIT-2\t\tB.1.302\r\n"
                              u"IT-3\t\"Bo \"\"J\"\"\"\t\r\n"),
                        {"owner=A B", "room=R", "*IT-1*", "owner=", "room=B.1.302", "*IT-2*",
                         "owner=Bo \"J\"", "room=", "*IT-3*"}}),
    [](const auto& info) { return std::string(info.param.name); });

// --skip-header skips the first record whatever it holds, one that is no CSV too.
TEST_F(CliSpreadsheetTest, TheHeaderIsSkippedEvenWhenItIsNoRecord) {
    WriteList("list.csv", "\"Tag\" (new);Owner\nIT-1;Ann\n");
    const ProcessResult r = Run({"--media", "60x30mm", "-b", "list.csv", "--column", "1",
                                 "--skip-header", "--text", "{2}", "-o", "tags.pdf"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(TextOf("tags.pdf"), (std::vector<std::string>{"Ann", "*IT-1*"}));
}

// A broken UTF-16 cell is a bad record, as a broken UTF-8 one is; the others are made.
TEST_F(CliSpreadsheetTest, TextThatIsNoUtf16IsABadRecord) {
    WriteList("list.txt", Utf16(u"IT-1\tAnn\nIT-2\tB\xDC00x\nIT-3\tCy\n"));
    const ProcessResult r = Run({"--media", "60x30mm", "-b", "list.txt", "--column", "1", "--text",
                                 "{2}", "-o", "tags.pdf"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_THAT(Lines(r.err),
                ElementsAre("list.txt:2: field 2 is not UTF-16 text (a surrogate "
                            "without its pair, or an odd byte at the end) for --text"));
    EXPECT_EQ(TextOf("tags.pdf"), (std::vector<std::string>{"Ann", "*IT-1*", "Cy", "*IT-3*"}));
}

// A run without labels writes nothing and fails: the file of an earlier run stays as it was.
TEST_F(CliSpreadsheetTest, NoLabelsToMakeIsAFailureThatKeepsTheOldFile) {
    WriteList("old.pdf", "an earlier run's labels");
    WriteList("empty.txt", "");
    WriteList("none.csv", "IT-1;0\nIT-2;0\n");
    const struct {
        std::vector<std::string> args;
        std::string said;
    } cases[] = {
        {{"-b", "empty.txt", "-o", "old.pdf"},
         "orvane-cli: no labels to make: old.pdf not written"},
        {{"-b", "none.csv", "--column", "1", "--copies-column", "2", "-o", "old.pdf"},
         "orvane-cli: no labels to make: old.pdf not written"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"--media", "50x25mm"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProcessResult r = Run(args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_THAT(Lines(r.err), ElementsAre(c.said));
        EXPECT_EQ(ReadText(folder / "old.pdf"), "an earlier run's labels");
    }
}

// A list that goes on and on is refused at the record that passes the limit, not read to
// its end: here an endless one, a thousand labels of each code. (Read to its end, it would
// run until `timeout` ends it, far beyond the moment it takes.)
TEST_F(CliSpreadsheetTest, ARunPastTheLabelLimitIsRefusedWhereItPassesIt) {
    ProcessOptions options;
    options.workingFolder = folder.Path();
    const ProcessResult r = RunProcess({"timeout", "300", "sh", "-c",
                                        "seq inf 2>/dev/null | " + std::string(ORVANE_CLI) +
                                            " --media 50x25mm --copies 1000 -b - -o labels.pdf"},
                                       options);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_THAT(Lines(r.err), ElementsAre("(standard input):1001: a run makes at most 1000000 "
                                          "labels (codes times copies): split the list"));
    EXPECT_FALSE(std::filesystem::exists(folder / "labels.pdf"));
}

// The bytes of a list never make names that show something else, nor reach the terminal
// as anything but text; a name too long is a bad line, and the others are made.
TEST_F(CliSpreadsheetTest, ControlCharactersAndLongNamesAreBadLines) {
    const std::string longCode(80, 'L');
    WriteList("list.txt", "A\x01"
                          "B\n\x1B]0;PWNED\x07"
                          "A/B\nOK-1\n" +
                              longCode + "\nOK-2\n");
    const ProcessResult r = Run({"--style", "standard", "--full-ascii", "-b", "list.txt", "-d",
                                 "out", "--name", "{code}-{code}-{code}-{code}"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_THAT(Lines(r.err),
                ElementsAre("list.txt:1: the name \"A\\x01B-A\\x01B-A\\x01B-A\\x01B.bmp\" holds a "
                            "control character",
                            "list.txt:2: the name \"\\x1B]0;PWNED\\x07A/B-\\x1B]0;PWNED\\x07A/B-"
                            "\\x1B]0;PWNED\\x07A/B-\\x1B]0;PWNED\\x07A/B.bmp\" would not be a file "
                            "in the folder",
                            "list.txt:4: the name \"" + longCode.substr(0, 40) +
                                "...\" is 327 bytes long, longer than the 255 a file name may "
                                "have"));
    std::set<std::string> made;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "out")) {
        made.insert(entry.path().filename());
    }
    EXPECT_EQ(made, (std::set<std::string>{"OK-1-OK-1-OK-1-OK-1.bmp", "OK-2-OK-2-OK-2-OK-2.bmp"}));
}

// A quote that is not closed within a mebibyte leaves no telling where the list goes on:
// the run stops there, says so with the record's line, and makes no labels.
TEST_F(CliSpreadsheetTest, AQuotedCellWithoutEndStopsTheList) {
    WriteList("list.csv", "IT-1;a\nIT-2;\"" + std::string((1 << 20) + 10, 'x') + "\nIT-3;c\n");
    const ProcessResult r = Run({"--media", "50x25mm", "-b", "list.csv", "--column", "1", "--text",
                                 "{2}", "-o", "tags.pdf"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_THAT(Lines(r.err), ElementsAre("list.csv:2: a quoted field runs on for more than 1 MiB: "
                                          "its closing quote is missing? The list is not read "
                                          "further"));
    EXPECT_FALSE(std::filesystem::exists(folder / "tags.pdf"));
}

// A list whose lines end with carriage returns alone is a list of lines, not one code.
TEST_F(CliSpreadsheetTest, CarriageReturnsAloneEndTheLines) {
    WriteList("list.txt", "A-1\rB-2\r");
    const ProcessResult r =
        Run({"--style", "standard", "--full-ascii", "-b", "list.txt", "-d", "out", "-f", "svg"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(folder / "out/A-1.svg"));
    EXPECT_TRUE(std::filesystem::exists(folder / "out/B-2.svg"));
}

} // namespace
