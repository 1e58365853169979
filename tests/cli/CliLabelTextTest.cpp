// orvane-cli's lines of text on labels, run as a user runs it: fields of the list's lines
// read as --column reads them, bad lines said with their line and left out, a number of
// labels for each line, lines cut with a note, and fonts refused before anything is made.
// The PDF's text read back with pdftotext, its pages counted with pdfinfo.
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "CliFixture.h"

namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

using CliLabelTextTest = CliLabelsTest;

// A spreadsheet's list, semicolons, a header and a byte-order mark: each label shows the
// fields its lines ask for, braces where {{ and }} stand; a line without a field, with a
// character the font lacks or with text that is no UTF-8 is said with its line and left
// out, the rest made, exit 1.
TEST_F(CliLabelTextTest, FieldsOfTheListAndBadLines) {
    WriteList("assets.csv", "\xEF\xBB\xBFTag;Owner;Room\r\n"
                            "IT-00042;Jos\xC3\xA9 N\xC3\xBA\xC3\xB1"
                            "ez;B.2.114\r\n"
                            "IT-00043;Zo\xC3\xAB\r\n"
                            "IT-00044;\xE7\x94\xB0\xE4\xB8\xAD;C\r\n"
                            "IT-00045;Jos\xE9;D\r\n"
                            "IT-00046;\"Smith; J.\";\"R \"\"7\"\"\"\r\n");
    const ProcessResult r =
        Run({"--media", "60x30mm", "-b", "assets.csv", "--column", "1", "--skip-header", "--text",
             "{2}", "--text", "{{{3}}} line {line}", "-o", "roll.pdf"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_THAT(Lines(r.err),
                ElementsAre("assets.csv:3: has 2 fields, no field 3 for --text",
                            "assets.csv:4: the font DejaVu Sans has no character '\xE7\x94\xB0' "
                            "(U+7530) (--font picks another family)",
                            "assets.csv:5: field 2 is not UTF-8 text (save the list as UTF-8)"));
    EXPECT_EQ(PagesOf("roll.pdf"), 2);
    EXPECT_THAT(TextOf("roll.pdf"), ElementsAre("Jos\xC3\xA9 N\xC3\xBA\xC3\xB1"
                                                "ez",
                                                "{B.2.114} line 2", "*IT-00042*", "Smith; J.",
                                                "{R \"7\"} line 6", "*IT-00046*"));
}

// --copies-column: each line on as many labels as its field says, 0 none; a count that is
// none is a bad line. {n} numbers the labels of the run; --text-below puts the lines under
// the barcode.
TEST_F(CliLabelTextTest, EachLineItsOwnNumberOfLabels) {
    WriteList("bins.txt", "A-01,2\nA-02,0\nA-03,1\nA-04,many\nA-05\nA-06,-1\n");
    const ProcessResult r =
        Run({"--media", "60x30mm", "-b", "bins.txt", "--column", "1", "--copies-column", "2",
             "--text", "Bin {code}: {n}", "--text-below", "-o", "bins.pdf"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_THAT(Lines(r.err), ElementsAre("bins.txt:4: field 2 is no number of labels: 'many'",
                                          "bins.txt:5: has 1 field, no field 2 for --copies-column",
                                          "bins.txt:6: field 2 is no number of labels: '-1'"));
    EXPECT_EQ(PagesOf("bins.pdf"), 3);
    EXPECT_THAT(TextOf("bins.pdf"), ElementsAre("*A-01*", "Bin A-01: 1", "*A-01*", "Bin A-01: 2",
                                                "*A-03*", "Bin A-03: 3"));
}

// A line too long for the label even at 5 pt is cut with an ellipsis, and a note names its
// list line, once (not with -q); the run succeeds.
TEST_F(CliLabelTextTest, ALineTooLongIsCutWithANote) {
    const std::string longName(150, 'W');
    WriteList("list.txt", "A1\nA2\n");
    const ProcessResult r = Run({"--media", "50x25mm", "-b", "list.txt", "--copies", "2", "--text",
                                 longName + " {line}", "-o", "roll.pdf"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> notes = Lines(r.err);
    ASSERT_EQ(notes.size(), 2u) << r.err;
    const std::regex note("list.txt:([12]): note: text line 1 cut to fit the label at 5 pt: "
                          "'(W+)\xE2\x80\xA6'");
    for (std::size_t i = 0; i < notes.size(); ++i) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(notes[i], match, note)) << notes[i];
        EXPECT_EQ(match[1], std::to_string(i + 1));
        EXPECT_LT(match[2].length(), 150);
        EXPECT_GT(match[2].length(), 20);
    }
    const std::vector<std::string> text = TextOf("roll.pdf");
    ASSERT_EQ(text.size(), 8u);
    EXPECT_THAT(text[0], testing::EndsWith("W\xE2\x80\xA6"));
    const ProcessResult quiet =
        Run({"-q", "--media", "50x25mm", "-b", "list.txt", "--text", longName, "-o", "quiet.pdf"});
    EXPECT_EQ(quiet.exitCode, 0);
    EXPECT_EQ(quiet.err, "");
}

// A line longer than the text measure's units reach at their largest (3,000 W) is measured
// and cut like any other.
TEST_F(CliLabelTextTest, AVeryLongLineIsCutWithANote) {
    const ProcessResult r =
        Run({"--media", "50x25mm", "--text", std::string(3000, 'W'), "-o", "roll.pdf", "A1"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_THAT(r.err, testing::MatchesRegex("orvane-cli: note: text line 1 cut to fit the label "
                                             "at 5 pt: 'W{20,60}\xE2\x80\xA6'\n"));
    const std::vector<std::string> text = TextOf("roll.pdf");
    ASSERT_EQ(text.size(), 2u);
    EXPECT_THAT(text[0], testing::MatchesRegex("W{20,60}\xE2\x80\xA6"));
}

// A family that is not installed, or a --text that the font cannot show, is refused before
// the list is read: exit 2, nothing written. An installed family is found in any case.
TEST_F(CliLabelTextTest, FontsRefusedBeforeAnythingIsMade) {
    WriteList("list.txt", "A1\n");
    ProcessResult r = Run({"--media", "50x25mm", "-b", "list.txt", "--text", "x", "--font",
                           "Orvane Nowhere Sans", "-o", "roll.pdf"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "orvane-cli: no font family \"Orvane Nowhere Sans\" is installed (fc-list : "
                     "family lists those that are)\n");
    r = Run({"--media", "50x25mm", "--text", "\xE5\x80\x89\xE5\xBA\xAB", "-o", "roll.pdf", "A1"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "orvane-cli: --text: the font DejaVu Sans has no character '\xE5\x80\x89' "
                     "(U+5009) (--font picks another family)\n");
    EXPECT_EQ(folder.Names(), std::set<std::string>{"list.txt"});
    r = Run(
        {"--media", "50x25mm", "--text", "x", "--font", "dejavu serif", "-o", "roll.pdf", "A1"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const ProcessResult fonts = RunProcess({"pdffonts", folder / "roll.pdf"});
    EXPECT_THAT(fonts.out, HasSubstr("DejaVuSerif"));
    EXPECT_THAT(fonts.out, testing::Not(HasSubstr("DejaVuSans")));
}

} // namespace
