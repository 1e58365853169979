#include <filesystem>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "CliFixture.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::StartsWith;

struct ColourName {
    const char* name; // as typed, in any letter case
    BarColor color;
    friend void PrintTo(const ColourName& x, std::ostream* os) { *os << x.name; }
};

const ColourName kColourNames[] = {{"black", BarColor::Black},
                                   {"RED", BarColor::Red},
                                   {"Green", BarColor::Green},
                                   {"bLuE", BarColor::Blue}};

class CliIdentityTest
    : public CliTest,
      public testing::WithParamInterface<std::tuple<std::string, bool, ColourName>> {};

TEST_P(CliIdentityTest, WritesTheLibrarysBytes) {
    const auto& [code, asterisk, colour] = GetParam();
    std::vector<std::string> args{"-c", colour.name, "-o", "code.bmp", code};
    if (asterisk) {
        args.insert(args.begin(), "-a");
    }
    const ProcessResult r = Run(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "");
    // The one thing said: a barcode without start and stop characters cannot be scanned.
    EXPECT_EQ(r.err, asterisk ? "" : kUnscannableWarning);
    EXPECT_EQ(ReadBytes(folder / "code.bmp"), WindowlessBmp(code, asterisk, colour.color));
    EXPECT_EQ(folder.Names(), std::set<std::string>{"code.bmp"});
}

INSTANTIATE_TEST_SUITE_P(Codes, CliIdentityTest,
                         testing::Combine(testing::Values("0", "42", "0123456789",
                                                          "123456789012345678"),
                                          testing::Bool(), testing::ValuesIn(kColourNames)));

INSTANTIATE_TEST_SUITE_P(TwoAsterisks, CliIdentityTest,
                         testing::Combine(testing::Values(""), testing::Values(true),
                                          testing::ValuesIn(kColourNames)));

TEST_F(CliTest, LongOptionsAndTheDefaultColour) {
    ProcessResult r = Run({"--asterisk", "--color=green", "--output", "long.bmp", "907"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ReadBytes(folder / "long.bmp"), WindowlessBmp("907", true, BarColor::Green));

    r = Run({"-o", "plain.bmp", "907"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ReadBytes(folder / "plain.bmp"), WindowlessBmp("907", false, BarColor::Black));
}

TEST_F(CliTest, DashWritesTheBmpToStandardOutputAndNothingElse) {
    const ProcessResult r = Run({"-a", "-c", "blue", "-o", "-", "12345"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(AsBytes(r.out), WindowlessBmp("12345", true, BarColor::Blue));
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(folder.Names().empty());
}

TEST_F(CliTest, ReplacesALongerFileWithExactlyTheNewBytes) {
    WriteBytes(folder / "old.bmp", Bytes(10000, 0x55));
    const ProcessResult r = Run({"-o", "old.bmp", "1"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ReadBytes(folder / "old.bmp"), WindowlessBmp("1", false, BarColor::Black));
    EXPECT_EQ(folder.Names(), std::set<std::string>{"old.bmp"});
}

struct RefusalCase {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> fragments; // all in the message
    friend void PrintTo(const RefusalCase& x, std::ostream* os) { *os << x.name; }
};

class CliRefusedCodeTest : public CliTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(CliRefusedCodeTest, ExitsTwoNamingTheFault) {
    const ProcessResult r = Run(GetParam().args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_THAT(r.err, StartsWith("orvane-cli: "));
    for (const std::string& fragment : GetParam().fragments) {
        EXPECT_THAT(r.err, HasSubstr(fragment));
    }
    EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
    EXPECT_TRUE(folder.Names().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Codes, CliRefusedCodeTest,
    testing::Values(
        RefusalCase{"Letter", {"-o", "f.bmp", "12x4"}, {"'x'", "position 3"}},
        RefusalCase{"Blank", {"-a", "-o", "f.bmp", "1 2"}, {"' '", "position 2"}},
        RefusalCase{"Asterisk", {"-o", "f.bmp", "*1*"}, {"'*'", "position 1"}},
        RefusalCase{"HighByte", {"-o", "f.bmp", "12\xE9"}, {"\\xE9", "position 3"}},
        RefusalCase{"NineteenDigits", {"-o", "f.bmp", "1234567890123456789"}, {"19", "18"}},
        RefusalCase{"TwentyFiveDigits", {"-a", "-o", "f.bmp", "1234567890123456789012345"}, {"25"}},
        RefusalCase{"EmptyWithoutAsterisks", {"-o", "f.bmp", ""}, {"No data to save!"}},
        RefusalCase{"EmptyToStandardOutput", {"-o", "-", ""}, {"No data to save!"}},
        // Sizes beyond what a page holds: 9 characters of 24 narrow bars of 25.4 mm; 20
        // characters and quiet zones of 100 at 100 times the printed size.
        RefusalCase{"PageTooWide",
                    {"-a", "--xdim", "25.4", "-o", "f.svg", "1234567"},
                    {"the barcode's page would be 5486.4 mm wide, and a page is at most 5080 mm "
                     "(200 in)"}},
        RefusalCase{
            "LargestScaleAsPdf",
            {"-a", "--scale", "100", "--quiet-zone", "100", "-o", "f.pdf", "123456789012345678"},
            {"the barcode's page would be 7543.75 mm wide"}},
        RefusalCase{"MediaBeyondAnyPage",
                    {"-a", "--media", "1e308x1e308mm", "-o", "f.pdf", "1"},
                    {"media size \"1e308x1e308mm\": width and height must be at most 5080 mm"}},
        RefusalCase{"MediaBeyondPdf",
                    {"-a", "--media", "100000x30mm", "-o", "f.pdf", "1"},
                    {"at most 5080 mm (200 in)"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CliTest, APageOfTheLargestSizeIsMade) {
    // 8 characters of 24 narrow bars and 4 of quiet zone on each side at 25.4 mm: a page
    // of exactly 5080 mm.
    const ProcessResult r =
        Run({"-a", "--xdim", "25.4", "--quiet-zone", "4", "-o", "f.svg", "123456"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_THAT(ReadText(folder / "f.svg"), HasSubstr(" width=\"5080mm\" height=\"2540mm\" "));
}

class CliUsageTest : public CliTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(CliUsageTest, ExitsTwoWithAUsageLine) {
    const ProcessResult r = Run(GetParam().args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_THAT(r.err, StartsWith("orvane-cli: "));
    EXPECT_THAT(r.err, HasSubstr("Usage: orvane-cli"));
    for (const std::string& fragment : GetParam().fragments) {
        EXPECT_THAT(r.err, HasSubstr(fragment));
    }
    EXPECT_TRUE(folder.Names().empty());
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, CliUsageTest,
    testing::Values(RefusalCase{"Nothing", {}, {}},
                    RefusalCase{"UnknownColour", {"-c", "purple", "-o", "f.bmp", "1"}, {"purple"}},
                    RefusalCase{"UnknownOption", {"-x", "-o", "f.bmp", "1"}, {"-x"}},
                    RefusalCase{"UnknownLongOption", {"--colour=red", "-o", "f.bmp", "1"}, {}},
                    // Named as written, not by its short form.
                    RefusalCase{"VersionWithValue",
                                {"--version=3"},
                                {"option '--version' doesn't allow an argument"}},
                    RefusalCase{"AbbreviationWithValue",
                                {"-o", "f.bmp", "--aster=1", "1"},
                                {"option '--aster' doesn't allow an argument"}},
                    RefusalCase{"SyncWithValue",
                                {"--sync=yes", "-b", "list"},
                                {"option '--sync' doesn't allow an argument"}},
                    RefusalCase{"OutputWithoutValue", {"1", "-o"}, {"-o"}},
                    RefusalCase{"NoCode", {"-o", "f.bmp"}, {}},
                    RefusalCase{"TwoCodes", {"-o", "f.bmp", "1", "2"}, {}},
                    RefusalCase{"OutputAndBatch", {"-o", "f.bmp", "-b", "list"}, {}},
                    RefusalCase{"DirectoryWithoutBatch", {"-d", "out", "-o", "f.bmp", "1"}, {}},
                    RefusalCase{"BatchWithCode", {"-b", "list", "12"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The format, size and list options; the limits of sizes as ChooseOutputSize words them.
INSTANTIATE_TEST_SUITE_P(
    ImageAndListOptions, CliUsageTest,
    testing::Values(
        RefusalCase{"UnknownFormat",
                    {"-f", "gif", "-o", "f.gif", "1"},
                    {"unknown format 'gif': use bmp, png, svg or pdf"}},
        RefusalCase{"FormatWithoutValue", {"-o", "f.png", "1", "-f"}, {"'-f' needs a value"}},
        RefusalCase{
            "ScaleZero", {"--scale", "0", "-o", "f.png", "1"}, {"--scale must be 1 to 100"}},
        RefusalCase{
            "ScaleTooLarge", {"--scale=101", "-o", "f.png", "1"}, {"--scale must be 1 to 100"}},
        RefusalCase{"ScaleNotANumber",
                    {"--scale", "3x", "-o", "f.png", "1"},
                    {"--scale needs a whole number, not '3x'"}},
        RefusalCase{"XdimZero",
                    {"--xdim", "0", "-o", "f.svg", "1"},
                    {"--xdim must be a width from 0.01 to 25.4 mm"}},
        // A 0 x 0 page, and a width that no number of digits holds.
        RefusalCase{"XdimTooNarrow",
                    {"-a", "--xdim", "1e-300", "-o", "f.svg", "1"},
                    {"--xdim must be a width from 0.01 to 25.4 mm"}},
        RefusalCase{"XdimTooWide",
                    {"-a", "-q", "--xdim", "1e25", "-o", "f.svg", "123"},
                    {"--xdim must be a width from 0.01 to 25.4 mm"}},
        RefusalCase{"XdimTooNarrowForDots",
                    {"-a", "--xdim", "1e-320", "--dpi", "300", "-o", "f.png", "1"},
                    {"--xdim must be a width from 0.01 to 25.4 mm"}},
        RefusalCase{"XdimInInches",
                    {"--xdim", "0.01in", "-o", "f.svg", "1"},
                    {"--xdim needs a width in millimetres such as 0.25, not '0.01in'"}},
        RefusalCase{"XdimWithoutDpiForRaster",
                    {"--xdim", "0.25", "-o", "f.png", "1"},
                    {"--xdim needs --dpi for png"}},
        RefusalCase{"XdimTooManyDots",
                    {"--xdim", "10", "--dpi", "600", "-o", "f.bmp", "1"},
                    {"236 dots; at most 100"}},
        RefusalCase{"ScaleAndXdim",
                    {"--scale", "2", "--xdim", "0.25", "-o", "f.svg", "1"},
                    {"--scale and --xdim cannot be used together"}},
        RefusalCase{"DpiZero", {"--dpi", "0", "-o", "f.png", "1"}, {"--dpi must be 50 to 4800"}},
        RefusalCase{"DpiTooLow", {"--dpi", "49", "-o", "f.png", "1"}, {"--dpi must be 50 to 4800"}},
        RefusalCase{"DpiTooHigh", {"--dpi=4801", "-o", "f.bmp", "1"}, {"--dpi must be 50 to 4800"}},
        RefusalCase{"QuietZoneNegative",
                    {"--quiet-zone", "-1", "-o", "f.png", "1"},
                    {"--quiet-zone must be 0 to 100"}},
        RefusalCase{"QuietZoneTooLarge",
                    {"--quiet-zone", "101", "-o", "f.png", "1"},
                    {"--quiet-zone must be 0 to 100"}},
        // Printing alone writes no file that they could size.
        RefusalCase{"ScaleWithPrintOnly",
                    {"-p", "--scale", "2", "1"},
                    {"--scale applies to the files written", "-o FILE or -d DIR"}},
        RefusalCase{"FormatWithPrintedBatch",
                    {"-p", "-b", "list", "-f", "png"},
                    {"-f applies to the files written"}},
        RefusalCase{"ColumnZero",
                    {"--column", "0", "-b", "list"},
                    {"--column needs a field number from 1, not '0'"}},
        RefusalCase{"ColumnWithoutBatch",
                    {"--column", "2", "-o", "f.bmp", "1"},
                    {"--column only goes with -b"}},
        RefusalCase{"SkipHeaderWithoutBatch",
                    {"-o", "f.bmp", "--skip-header", "1"},
                    {"--skip-header only goes with -b"}},
        RefusalCase{"NameWithoutBatch",
                    {"--name", "{code}", "-o", "f.bmp", "1"},
                    {"--name only goes with -b"}},
        RefusalCase{"NameLeavingTheFolder",
                    {"--name", "../x{code}", "-b", "list"},
                    {"--name must not contain '/': the files go into the -d folder"}},
        RefusalCase{"NameWithoutPlaceholder",
                    {"--name", "label", "-b", "list"},
                    {"--name must contain {code} or {line}"}},
        RefusalCase{"NameWithPrintOnly",
                    {"-p", "--name", "{line}", "-b", "list"},
                    {"--name applies to the files written"}},
        RefusalCase{"JobsZero",
                    {"-j", "0", "-b", "list"},
                    {"-j needs a number of threads from 1 to 64, not '0'"}},
        RefusalCase{"JobsTooMany",
                    {"--jobs=65", "-b", "list"},
                    {"-j needs a number of threads from 1 to 64, not '65'"}},
        RefusalCase{"JobsWithoutBatch", {"-j", "2", "-o", "f.bmp", "1"}, {"-j only goes with -b"}},
        RefusalCase{"JobsWithPrintOnly",
                    {"-p", "-j", "2", "-b", "list"},
                    {"-j applies to the files written"}},
        // Printed pages are black.
        RefusalCase{"ColourWithPrintOnly",
                    {"-a", "-p", "-c", "red", "1"},
                    {"-c applies to the files written"}},
        RefusalCase{"PrinterEmpty",
                    {"-a", "-p", "--printer", "", "1"},
                    {"--printer needs the name of a printer queue, not an empty value"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Label options refused before the product is looked at or anything is made.
INSTANTIATE_TEST_SUITE_P(
    LabelOptions, CliUsageTest,
    testing::Values(
        RefusalCase{"LabelsGoNowhere",
                    {"--template", "Avery 5160", "1"},
                    {"say where the labels go: -o FILE.pdf, -p or both"}},
        RefusalCase{"LabelsNotPdf",
                    {"--media", "50x25mm", "-o", "f.png", "1"},
                    {"label pages are written as PDF"}},
        RefusalCase{"MediaAndTemplate",
                    {"--media", "50x25mm", "--template", "Avery 5160", "-o", "f.pdf", "1"},
                    {"--media and --template or --template-file exclude each other"}},
        RefusalCase{"SkipWithoutLabels",
                    {"--skip", "3", "-o", "f.pdf", "1"},
                    {"--skip only goes with --template, --template-file or --media"}},
        RefusalCase{"CopiesZero",
                    {"--media", "50x25mm", "--copies", "0", "-o", "f.pdf", "1"},
                    {"--copies needs a whole number from 1, not '0'"}},
        RefusalCase{"SkipNegative",
                    {"--media", "50x25mm", "--skip", "-1", "-o", "f.pdf", "1"},
                    {"--skip needs a whole number from 0, not '-1'"}},
        RefusalCase{"DirectoryWithLabels",
                    {"--media", "50x25mm", "-b", "list", "-d", "out", "-p"},
                    {"-d names files of single barcodes"}},
        RefusalCase{"ScaleWithLabels",
                    {"--media", "50x25mm", "--scale", "2", "-o", "f.pdf", "1"},
                    {"--scale does not go with labels"}},
        RefusalCase{"XdimZeroOnLabels",
                    {"--media", "50x25mm", "--xdim", "0", "-o", "f.pdf", "1"},
                    {"--xdim must be a width from 0.01 to 25.4 mm"}},
        // The message once ended in bytes of memory after the number.
        RefusalCase{"XdimHugeOnLabels",
                    {"--template", "Avery 5160", "--xdim", "1e300", "-o", "f.pdf", "1"},
                    {"orvane-cli: --xdim must be a width from 0.01 to 25.4 mm\nUsage:"}},
        RefusalCase{"TemplateEmpty",
                    {"--template", "", "-o", "f.pdf", "1"},
                    {"--template needs a label product such as \"Avery 5160\", not "
                     "an empty value"}},
        RefusalCase{"TemplateFileEmpty",
                    {"--template-file=", "-o", "f.pdf", "1"},
                    {"--template-file needs a template file, not an empty value"}},
        RefusalCase{"MediaEmpty",
                    {"--media", "", "-p", "1"},
                    {"--media needs a label size such as 50x25mm, not an empty value"}},
        RefusalCase{"ColourWithLabels",
                    {"-a", "--media", "50x25mm", "-c", "red", "-o", "f.pdf", "1"},
                    {"-c does not go with labels: they are printed and written black"}},
        RefusalCase{"QuietZoneTooLargeOnLabels",
                    {"--media", "50x25mm", "--quiet-zone", "101", "-o", "f.pdf", "1"},
                    {"--quiet-zone must be 0 to 100"}},
        RefusalCase{"PrinterWithoutPrint",
                    {"--printer", "office", "-o", "f.bmp", "1"},
                    {"--printer only goes with -p"}},
        RefusalCase{"ListTemplatesWithOutput",
                    {"--list-templates", "-o", "f.pdf"},
                    {"--list-templates only lists"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The labels' lines of text and --copies-column, refused before any list or font is looked
// at.
INSTANTIATE_TEST_SUITE_P(
    LabelTextOptions, CliUsageTest,
    testing::Values(
        RefusalCase{"TextWithoutLabels",
                    {"--text", "Property of ACME", "-o", "f.png", "1"},
                    {"--text only goes with --template, --template-file or --media"}},
        RefusalCase{"SevenLines",
                    {"--media", "4x6in", "--text", "1", "--text", "2", "--text", "3", "--text", "4",
                     "--text", "5", "--text", "6", "--text", "7", "-o", "f.pdf", "1"},
                    {"--text: at most 6 lines on a label"}},
        RefusalCase{"UnknownField",
                    {"--media", "50x25mm", "--text", "{owner}", "-b", "list", "-o", "f.pdf"},
                    {"--text: unknown field {owner}"}},
        RefusalCase{"FieldZero",
                    {"--media", "50x25mm", "--text", "{0}", "-b", "list", "-o", "f.pdf"},
                    {"--text: unknown field {0}"}},
        RefusalCase{"OpenBrace",
                    {"--media", "50x25mm", "--text", "a {code", "-o", "f.pdf", "1"},
                    {"--text: '{' without '}' in 'a {code' (write {{ for a brace)"}},
        RefusalCase{"CloseBrace",
                    {"--media", "50x25mm", "--text", "a } b", "-o", "f.pdf", "1"},
                    {"--text: '}' without '{' in 'a } b' (write }} for a brace)"}},
        RefusalCase{"TextNotUtf8",
                    {"--media", "50x25mm", "--text", "Jos\xE9", "-o", "f.pdf", "1"},
                    {"is not UTF-8 text"}},
        RefusalCase{"FieldOfACode",
                    {"--media", "50x25mm", "--text", "{2}", "-o", "f.pdf", "1"},
                    {"--text: {1}, {2} ... and {line} take a list line's fields and number: "
                     "they go with -b"}},
        RefusalCase{"LineOfACode",
                    {"--media", "50x25mm", "--text", "{line}", "-o", "f.pdf", "1"},
                    {"they go with -b"}},
        RefusalCase{"TextSizeWithoutText",
                    {"--media", "50x25mm", "--text-size", "8", "-o", "f.pdf", "1"},
                    {"--text-size shapes the lines of --text: give --text"}},
        RefusalCase{"TextBelowWithoutText",
                    {"--media", "50x25mm", "--text-below", "-o", "f.pdf", "1"},
                    {"--text-below shapes the lines of --text: give --text"}},
        RefusalCase{"TextSizeTooSmall",
                    {"--media", "50x25mm", "--text", "a", "--text-size", "4", "-o", "f.pdf", "1"},
                    {"--text-size needs a size in points from 5 to 200, not '4'"}},
        RefusalCase{"TextSizeNotANumber",
                    {"--media", "50x25mm", "--text", "a", "--text-size", "big", "-o", "f.pdf", "1"},
                    {"not 'big'"}},
        RefusalCase{"FontEmpty",
                    {"--media", "50x25mm", "--text", "a", "--font", "", "-o", "f.pdf", "1"},
                    {"--font needs the name of a font family"}},
        RefusalCase{
            "FontWithoutText",
            {"--media", "50x25mm", "--no-text", "--font", "DejaVu Serif", "-o", "f.pdf", "1"},
            {"--font sets the labels' text, and these labels have none"}},
        RefusalCase{"CopiesColumnWithoutBatch",
                    {"--media", "50x25mm", "--copies-column", "2", "-o", "f.pdf", "1"},
                    {"--copies-column takes each code's labels from a field of LIST"}},
        RefusalCase{"CopiesColumnAndCopies",
                    {"--media", "50x25mm", "--copies-column", "2", "--copies", "2", "-b", "list",
                     "-o", "f.pdf"},
                    {"--copies and --copies-column exclude each other"}},
        RefusalCase{"CopiesColumnZero",
                    {"--media", "50x25mm", "--copies-column", "0", "-b", "list", "-o", "f.pdf"},
                    {"--copies-column needs a field number from 1, not '0'"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CliTest, HelpAndVersion) {
    for (const char* help : {"-h", "--help"}) {
        const ProcessResult r = Run({help});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_THAT(r.out, StartsWith("Usage: orvane-cli [OPTION]... -o FILE CODE\n"));
        for (const char* option :
             {"--asterisk", "--color",       "--output",     "--format",  "--scale",
              "--xdim",     "--dpi",         "--quiet-zone", "--batch",   "--directory",
              "--column",   "--skip-header", "--name",       "--sync",    "--jobs",
              "--print",    "--quiet",       "--help",       "--version", "scanners want 10",
              "--text",     "--text-below",  "--text-size",  "--font",    "--copies-column"}) {
            EXPECT_THAT(r.out, HasSubstr(option));
        }
        EXPECT_EQ(r.err, "");
    }
    for (const char* version : {"-V", "--version"}) {
        const ProcessResult r = Run({version});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.out, "orvane-cli " ORVANE_VERSION "\n");
        EXPECT_EQ(r.err, "");
    }
}

class CliFullOutputTest : public CliTest, public testing::WithParamInterface<const char*> {};

// As GNU tools do: what did not reach standard output is no success.
TEST_P(CliFullOutputTest, SaysWriteErrorAndExitsOne) {
    ProcessOptions options;
    options.workingFolder = folder.Path();
    const ProcessResult r = RunProcess(
        {"sh", "-c", std::string("\"$0\" ") + GetParam() + " > /dev/full", ORVANE_CLI}, options);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_THAT(r.err, HasSubstr("orvane-cli: write error"));
    EXPECT_TRUE(folder.Names().empty());
}

INSTANTIATE_TEST_SUITE_P(Answers, CliFullOutputTest,
                         testing::Values("--help", "--version", "--list-templates 5160"),
                         [](const auto& info) { return std::string(info.param).substr(2, 4); });

struct FailedWriteCase {
    const char* name;
    std::string path;        // relative to the test's folder unless absolute
    const char* reason;      // in the message,
    const char* alternative; // or this instead
    friend void PrintTo(const FailedWriteCase& x, std::ostream* os) { *os << x.name; }
};

class CliFailedWriteTest : public CliTest, public testing::WithParamInterface<FailedWriteCase> {};

TEST_P(CliFailedWriteTest, ExitsOneNamingThePathAndLeavesNoFile) {
    fs::create_directory(folder / "folder");
    const ProcessResult r = Run({"-o", GetParam().path, "123"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_THAT(r.err, HasSubstr(GetParam().path));
    EXPECT_THAT(r.err,
                testing::AnyOf(HasSubstr(GetParam().reason), HasSubstr(GetParam().alternative)));
    EXPECT_EQ(folder.Names(), std::set<std::string>{"folder"});
    EXPECT_TRUE(fs::is_empty(folder / "folder"));
    if (GetParam().path.starts_with('/')) {
        EXPECT_FALSE(fs::exists(GetParam().path));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, CliFailedWriteTest,
    testing::Values(
        FailedWriteCase{"MissingFolder", "missing/f.bmp", "No such file", "No such file"},
        FailedWriteCase{"AFolder", "folder", "Is a directory", "Is a directory"},
        FailedWriteCase{"Proc", "/proc/orvane-cli-test.bmp", "No such file", "No such file"},
        FailedWriteCase{"ReadOnlyFileSystem", "/sys/kernel/orvane-cli-test.bmp", "denied",
                        "Read-only file system"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CliTest, AShortWriteKeepsTheOldFileAndLeavesNoOther) {
    const Bytes old(100, 0x55);
    WriteBytes(folder / "old.bmp", old);
    ProcessOptions options;
    options.fileSizeLimit = 1000; // the 18-digit file has 4262 bytes
    const ProcessResult r = Run({"-o", "old.bmp", "123456789012345678"}, options);
    EXPECT_EQ(r.exitCode, 1); // not ended by SIGXFSZ
    EXPECT_THAT(r.err, HasSubstr("old.bmp: File too large"));
    EXPECT_EQ(ReadBytes(folder / "old.bmp"), old);
    EXPECT_EQ(folder.Names(), std::set<std::string>{"old.bmp"});
}

} // namespace
