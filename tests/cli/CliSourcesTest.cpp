// The codes of a batch from elsewhere than a whole list: --serial counts them up, --rows
// takes some records of a list. Both go through the batch as a list's records do.
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "tests/support/BarcodeReaders.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

namespace {

using Names = std::set<std::string>;

class CliSourcesTest : public CliLabelsTest {
protected:
    // The files of folder `sub`.
    Names FilesIn(const std::string& sub) {
        Names names;
        for (const auto& entry : std::filesystem::directory_iterator(folder / sub)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }
};

// The number at the end keeps FIRST's width, and takes a digit more where it outgrows it.
TEST_F(CliSourcesTest, SerialCountsUpInTheWidthOfFirst) {
    const struct {
        std::string serial;
        Names files;
    } cases[] = {
        {"IT-00098..IT-00102",
         {"IT-00098.svg", "IT-00099.svg", "IT-00100.svg", "IT-00101.svg", "IT-00102.svg"}},
        {"A-01..A-03", {"A-01.svg", "A-02.svg", "A-03.svg"}},
        {"9..11", {"9.svg", "10.svg", "11.svg"}},
        {"A-98..A-101", {"A-98.svg", "A-99.svg", "A-100.svg", "A-101.svg"}},
        {"R2D-099..R2D-100", {"R2D-099.svg", "R2D-100.svg"}},
        {"X 7..X 7", {"X 7.svg"}},
        // LAST's number is a value: the codes still take FIRST's width.
        {"B-001..B-3", {"B-001.svg", "B-002.svg", "B-003.svg"}},
    };
    for (const auto& c : cases) {
        const std::string out = "out" + std::to_string(&c - cases);
        const ProcessResult r =
            Run({"--style", "standard", "-f", "svg", "--serial", c.serial, "-d", out});
        EXPECT_EQ(r.exitCode, 0) << c.serial << ": " << r.err;
        EXPECT_EQ(r.err, "") << c.serial;
        EXPECT_EQ(FilesIn(out), c.files) << c.serial;
    }
}

// Each file of a serial is the file of its code, as -o writes it; --name's {line} is the
// code's place in the run.
TEST_F(CliSourcesTest, SerialFilesAreTheCodesFiles) {
    const ProcessResult r = Run(
        {"-a", "--serial", "0098..0101", "--name", "tag-{line}-{code}", "-f", "png", "-d", "out"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(FilesIn("out"),
              (Names{"tag-1-0098.png", "tag-2-0099.png", "tag-3-0100.png", "tag-4-0101.png"}));
    ASSERT_EQ(Run({"-a", "-o", "one.png", "0100"}).exitCode, 0);
    EXPECT_EQ(ReadBytes(folder / "out/tag-3-0100.png"), ReadBytes(folder / "one.png"));
}

// Both readers read every code of a serial of the standard symbol.
TEST_F(CliSourcesTest, SerialCodesReadBack) {
    const ProcessResult r = Run({"--style", "standard", "--quiet-zone", "10", "--scale", "2", "-f",
                                 "png", "--serial", "IT-0099..IT-0101", "-d", "out"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const BarcodeReadings readings = ReadBarcodes(
        {folder / "out/IT-0099.png", folder / "out/IT-0100.png", folder / "out/IT-0101.png"});
    EXPECT_EQ(readings, BothReadSorted({"IT-0099", "IT-0100", "IT-0101"}));
}

// On labels, {n} numbers the labels and {code} is the counted code; codes in lower case
// are taken as capitals, said once without a list's place.
TEST_F(CliSourcesTest, SerialOnLabels) {
    const ProcessResult r = Run({"--media", "50x25mm", "--serial", "box-9..box-11", "--copies", "2",
                                 "--text", "No. {n}: {code}", "-o", "boxes.pdf"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_THAT(r.err, StartsWith("orvane-cli: note: lower case letters are taken as capitals"));
    EXPECT_EQ(PagesOf("boxes.pdf"), 6);
    EXPECT_THAT(TextOf("boxes.pdf"),
                ElementsAre("No. 1: BOX-9", "*BOX-9*", "No. 2: BOX-9", "*BOX-9*", "No. 3: BOX-10",
                            "*BOX-10*", "No. 4: BOX-10", "*BOX-10*", "No. 5: BOX-11", "*BOX-11*",
                            "No. 6: BOX-11", "*BOX-11*"));
}

// The labels of a serial, rendered at a printer's resolution, read back by both readers.
TEST_F(CliSourcesTest, SerialLabelsReadBack) {
    const ProcessResult r =
        Run({"--media", "50x25mm", "--dpi", "300", "--serial", "A-98..A-100", "-o", "a.pdf"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const ProcessResult rendered =
        RunProcess({"pdftoppm", "-gray", "-r", "300", "-png", folder / "a.pdf", folder / "page"});
    ASSERT_EQ(rendered.exitCode, 0) << rendered.err;
    std::vector<std::filesystem::path> pages;
    for (const std::string& name : folder.Names()) {
        if (name.starts_with("page")) {
            pages.push_back(folder / name);
        }
    }
    EXPECT_EQ(pages.size(), 3U);
    EXPECT_EQ(ReadBarcodes(pages), BothReadSorted({"A-98", "A-99", "A-100"}));
}

struct Refusal {
    std::vector<std::string> args;
    std::string message; // what the first line of standard error says after "orvane-cli: "
    bool usage = true;   // the usage follows
};

// Every refusal is exit 2 before anything is made.
TEST_F(CliSourcesTest, RefusesWhatCannotBeMade) {
    WriteList("list.txt", "1\n2\n");
    const std::string tooLong(78, 'A');
    const Refusal cases[] = {
        {{"--serial", "A-1..B-3"},
         "--serial: 'A-1' and 'B-3' differ in more than the number at "
         "their end"},
        {{"--serial", "A-1..a-3"},
         "--serial: 'A-1' and 'a-3' differ in more than the number at "
         "their end"},
        {{"--serial", "A..A-1"}, "--serial: 'A' does not end in a number to count up"},
        {{"--serial", "A-1..A-"}, "--serial: 'A-' does not end in a number to count up"},
        {{"--serial", "A-10..A-9"}, "--serial: LAST 'A-9' comes before FIRST 'A-10'"},
        {{"--serial", "A-1"}, "--serial needs FIRST..LAST, such as IT-00001..IT-00300, not 'A-1'"},
        {{"--serial", "1..1000001"},
         "--serial: 1..1000001 passes 1000000 codes: a run makes at most 1000000 labels (codes "
         "times copies): split the list"},
        {{"--serial", "1..1" + std::string(30, '0')},
         "--serial: 1..1" + std::string(30, '0') +
             " passes 1000000 codes: a run makes at most 1000000 labels (codes times copies): "
             "split the list"},
        {{"--media", "50x25mm", "-o", "a.pdf", "--copies", "3", "--serial", "1..333334"},
         "--serial: 333334 codes of 3 labels each: a run makes at most 1000000 labels (codes "
         "times copies): split the list"},
        {{"--serial", "1..3", "-b", "list.txt"},
         "--serial and -b exclude each other: the codes come from one"},
        {{"--serial", "1..3", "7"}, "--serial makes the codes: no CODE on the command line"},
        {{"--serial", "1..3", "-o", "a.bmp"}, "-o and --serial cannot be used together"},
        {{"--serial", "1..3", "--column", "2"},
         "--column reads the records of LIST: it goes with -b, not with --serial"},
        {{"--serial", "1..3", "--skip-header"},
         "--skip-header reads the records of LIST: it goes with -b, not with --serial"},
        {{"--serial", "1..3", "--rows", "2"},
         "--rows reads the records of LIST: it goes with -b, not with --serial"},
        {{"--media", "50x25mm", "-o", "a.pdf", "--serial", "1..3", "--text", "{line}"},
         "--text: {1}, {2} ... and {line} take a list line's fields and number: they go with -b"},
        // The glyphs take digits only, and at most 18: the first and the last code tell.
        {{"--serial", "A-1..A-3"},
         "--serial: A-1: invalid character 'A' at position 1: a code holds digits only" +
             kLettersHint,
         false},
        {{"--serial", "999999999999999998..1000000000000000000"},
         "--serial: 1000000000000000000: code of 19 digits: at most 18 are allowed",
         false},
        {{"--style", "standard", "--serial", tooLong + "98.." + tooLong + "99"}, "", false},
        {{"--style", "standard", "--serial", tooLong + "99.." + tooLong + "100"},
         "--serial: " + tooLong + "100: code of 81 characters: at most 80 are allowed",
         false},
        {{"-b", "list.txt", "--rows", "0"},
         "--rows needs record numbers from 1 of LIST, such as 5, 11-40 or 1-3,9, not '0'"},
        {{"-b", "list.txt", "--rows", "3-1"}, "--rows: 3-1 ends before it starts"},
        {{"-b", "list.txt", "--rows", "x"},
         "--rows needs record numbers from 1 of LIST, such as 5, 11-40 or 1-3,9, not 'x'"},
        {{"-b", "list.txt", "--rows", ""},
         "--rows needs record numbers from 1 of LIST, such as 5, 11-40 or 1-3,9, not ''"},
        {{"-b", "list.txt", "--rows", "1,"},
         "--rows needs record numbers from 1 of LIST, such as 5, 11-40 or 1-3,9, not '1,'"},
        {{"-b", "list.txt", "--rows", "-2"},
         "--rows needs record numbers from 1 of LIST, such as 5, 11-40 or 1-3,9, not '-2'"},
        {{"-b", "list.txt", "--rows", "1-2-3"},
         "--rows needs record numbers from 1 of LIST, such as 5, 11-40 or 1-3,9, not '1-2-3'"},
        {{"--rows", "2", "-o", "a.bmp", "1"}, "--rows picks records of LIST: it goes with -b"},
        {{"--rows", "2", "--media", "50x25mm", "-o", "a.pdf", "1"},
         "--rows picks records of LIST: it goes with -b"},
    };
    for (const Refusal& c : cases) {
        std::vector<std::string> args = {"-a"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProcessResult r = Run(args);
        const std::string what = testing::PrintToString(c.args);
        if (c.message.empty()) { // the case that shows its neighbour's limit
            EXPECT_EQ(r.exitCode, 0) << what << ": " << r.err;
            std::filesystem::remove(folder / (tooLong + "98.bmp"));
            std::filesystem::remove(folder / (tooLong + "99.bmp"));
            continue;
        }
        EXPECT_EQ(r.exitCode, 2) << what;
        EXPECT_THAT(r.err, StartsWith("orvane-cli: " + c.message + "\n")) << what;
        EXPECT_EQ(r.err.find("Usage: ") != std::string::npos, c.usage) << what << r.err;
        EXPECT_EQ(folder.Names(), Names{"list.txt"}) << what << ": nothing made";
    }
}

// --rows counts the records after the header: blank lines are none, a refused record is
// one; what it does not select is not made and not reported, what it selects keeps its
// real line in messages, and rows past the end are no error.
TEST_F(CliSourcesTest, RowsMakeTheirRecordsOnly) {
    WriteList("list.txt", "code\n11\n\n22\nX3\n44\n55\nX6\n");
    const struct {
        std::string rows;
        Names files;
        std::string err;
    } cases[] = {
        {"2", {"22.bmp"}, ""},
        {"1-2,5", {"11.bmp", "22.bmp", "55.bmp"}, ""},
        {"4-40", {"44.bmp", "55.bmp"}, "list.txt:8: invalid character 'X' at position 1"},
        {"3,1,3", {"11.bmp"}, "list.txt:5: invalid character 'X' at position 1"},
        {"7-9", {}, ""},
    };
    for (const auto& c : cases) {
        const std::string out = "out" + std::to_string(&c - cases);
        const ProcessResult r =
            Run({"-a", "-b", "list.txt", "--skip-header", "--rows", c.rows, "-d", out});
        EXPECT_EQ(r.exitCode, c.err.empty() ? 0 : 1) << c.rows << ": " << r.err;
        if (c.err.empty()) {
            EXPECT_EQ(r.err, "") << c.rows;
        } else {
            EXPECT_THAT(r.err, StartsWith(c.err)) << c.rows;
            EXPECT_EQ(Lines(r.err).size(), 1U) << c.rows << ": " << r.err;
        }
        EXPECT_EQ(FilesIn(out), c.files) << c.rows;
    }
}

// Once the last selected record is made the list is read no further: what comes after it,
// even a field whose end cannot be told, is not read.
TEST_F(CliSourcesTest, RowsStopReadingAfterTheLast) {
    WriteList("list.csv", "1,a\n2,b\n\"" + std::string(1100 * 1024, 'x') + "\n");
    const std::vector<std::string> args = {"-a", "-b", "list.csv", "--column", "1", "-d", "out"};
    const ProcessResult all = Run(args);
    EXPECT_EQ(all.exitCode, 1) << "without --rows the list is read to the field";
    EXPECT_THAT(all.err, HasSubstr("list.csv:3: "));
    std::vector<std::string> rows = args;
    rows.insert(rows.end(), {"--rows", "1-2", "-d", "rows"});
    const ProcessResult some = Run(rows);
    EXPECT_EQ(some.exitCode, 0) << some.err;
    EXPECT_EQ(some.err, "");
    EXPECT_EQ(FilesIn("rows"), (Names{"1.bmp", "2.bmp"}));
}

// On labels the rows' codes take their fields' text, and a run whose rows select nothing
// makes no labels, as an empty list does.
TEST_F(CliSourcesTest, RowsOnLabels) {
    WriteList("tags.csv", "tag,room\nIT-1,101\nIT-2,102\nIT-3,103\nIT-4,104\n");
    const std::vector<std::string> args = {"--media",       "50x25mm",  "-b",
                                           "tags.csv",      "--column", "1",
                                           "--skip-header", "--text",   "room {2}"};
    std::vector<std::string> some = args;
    some.insert(some.end(), {"--rows", "2,4", "-o", "tags.pdf"});
    const ProcessResult r = Run(some);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_THAT(TextOf("tags.pdf"), ElementsAre("room 102", "*IT-2*", "room 104", "*IT-4*"));

    std::vector<std::string> none = args;
    none.insert(none.end(), {"--rows", "5-9", "-o", "none.pdf"});
    const ProcessResult nothing = Run(none);
    WriteList("empty.csv", "tag,room\n");
    std::vector<std::string> empty = args;
    empty[3] = "empty.csv";
    empty.insert(empty.end(), {"-o", "none.pdf"});
    const ProcessResult emptyList = Run(empty);
    EXPECT_EQ(nothing.exitCode, 1);
    EXPECT_EQ(nothing.err, "orvane-cli: no labels to make: none.pdf not written\n");
    EXPECT_EQ(nothing.exitCode, emptyList.exitCode);
    EXPECT_EQ(nothing.err, emptyList.err);
    EXPECT_FALSE(std::filesystem::exists(folder / "none.pdf"));
}

} // namespace
