// orvane-cli's two symbols: --style and the standard symbol's options, the codes each
// takes, the note on lower case letters, and the files' bytes against the library's.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "barcode/StandardSymbol.h"
#include "output/images/BarcodeImageFile.h"
#include "tests/support/MemoryFile.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

const std::string kLowerCaseNote =
    "orvane-cli: note: lower case letters are taken as capitals, as Code 39 has none "
    "(--full-ascii encodes them)";

struct Case {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> fragments; // all in the message
    friend void PrintTo(const Case& x, std::ostream* os) { *os << x.name; }
};

std::string NameOf(const testing::TestParamInfo<Case>& info) { return info.param.name; }

// The names of the files in a folder, sorted.
std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class CliStyleUsageTest : public CliTest, public testing::WithParamInterface<Case> {};

// Refused with a usage line, exit 2, nothing written.
TEST_P(CliStyleUsageTest, ExitsTwoWithAUsageLine) {
    const ProcessResult r = Run(GetParam().args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_THAT(r.err, StartsWith("orvane-cli: "));
    EXPECT_THAT(r.err, HasSubstr("Usage: orvane-cli"));
    for (const std::string& fragment : GetParam().fragments) {
        EXPECT_THAT(r.err, HasSubstr(fragment));
    }
    EXPECT_THAT(folder.Names(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Options, CliStyleUsageTest,
    testing::Values(
        Case{"UnknownStyle",
             {"--style", "fancy", "-o", "f.png", "1"},
             {"unknown style 'fancy': use standard or glyphs"}},
        // The glyphs are the files' symbol unless --style standard.
        Case{"CheckWithTheGlyphs",
             {"--check", "-o", "f.png", "1"},
             {"--check goes with the standard symbol, not with the glyphs: --style standard"}},
        Case{"FullAsciiWithTheGlyphs",
             {"--style", "glyphs", "--full-ascii", "-o", "f.png", "1"},
             {"--full-ascii goes with the standard symbol"}},
        Case{"RatioWithPrintedGlyphs", {"-p", "--ratio", "2.5", "1"}, {"--ratio goes with"}},
        Case{"HeightWithGlyphLabels",
             {"--style", "glyphs", "--media", "50x25mm", "--height", "10", "-o", "f.pdf", "1"},
             {"--height goes with"}},
        Case{"NoTextWithTheGlyphs", {"--no-text", "-b", "list"}, {"--no-text goes with"}},
        Case{"RatioTooSmall",
             {"--style", "standard", "--ratio", "1.9", "-o", "f.png", "A"},
             {"--ratio must be a number from 2.0 to 3.0, not '1.9'"}},
        Case{"RatioTooLarge",
             {"--style", "standard", "--ratio=3.01", "-o", "f.png", "A"},
             {"not '3.01'"}},
        Case{"RatioNotANumber",
             {"--style", "standard", "--ratio", "3:1", "-o", "f.png", "A"},
             {"not '3:1'"}},
        Case{"HeightZero",
             {"--style", "standard", "--height", "0", "-o", "f.png", "A"},
             {"--height needs the bars' height in millimetres from 5 to 1000, not '0'"}},
        Case{"HeightTooHigh",
             {"--style", "standard", "--height", "1000.5mm", "-o", "f.png", "A"},
             {"not '1000.5mm'"}},
        Case{"HeightInInches",
             {"--style", "standard", "--height", "1in", "-o", "f.png", "A"},
             {"not '1in'"}}),
    NameOf);

class CliStandardRefusedCodeTest : public CliTest, public testing::WithParamInterface<Case> {};

// A code the symbol cannot take: exit 2, one line naming the fault, nothing written.
TEST_P(CliStandardRefusedCodeTest, ExitsTwoNamingTheFault) {
    const ProcessResult r = Run(GetParam().args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_THAT(r.err, StartsWith("orvane-cli: "));
    for (const std::string& fragment : GetParam().fragments) {
        EXPECT_THAT(r.err, HasSubstr(fragment));
    }
    EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
    EXPECT_THAT(folder.Names(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Codes, CliStandardRefusedCodeTest,
    testing::Values(
        Case{"Asterisk",
             {"--style", "standard", "-o", "f.png", "A*B"},
             {"invalid character '*' at position 2: a code holds 0-9, A-Z, space and "
              "- . $ / + % only"}},
        Case{"Accent", {"--style", "standard", "-o", "f.png", "CAF\xC3\x89"}, {"'\xC3\x89'"}},
        Case{"AccentInFullAscii",
             {"--style", "standard", "--full-ascii", "-o", "f.png", "caf\xC3\xA9"},
             {"'\xC3\xA9' at position 4: a code holds ASCII characters only"}},
        Case{"EightyOneCharacters",
             {"--style", "standard", "-o", "f.png", std::string(81, 'A')},
             {"code of 81 characters: at most 80 are allowed"}},
        Case{"Empty", {"--style", "standard", "-a", "-o", "f.png", ""}, {"empty code"}},
        Case{"EmptyOnALabel", {"--media", "50x25mm", "-o", "f.pdf", ""}, {"empty code"}},
        // The glyphs name the symbol that draws what they cannot.
        Case{"LetterInTheGlyphs",
             {"-a", "-o", "f.png", "IT-00042"},
             {"invalid character 'I' at position 1: a code holds digits only (--style standard "
              "draws letters, space and - . $ / + % too)"}},
        Case{"SignInTheGlyphs",
             {"-a", "-o", "f.png", "4!"},
             {"'!' at position 2: a code holds digits only (--style standard --full-ascii draws "
              "any ASCII character)"}},
        // Sizes beyond what a page or an image holds: 22 characters of 15 narrow bars and
        // 21 gaps of 25.4 mm; bars of 1000 mm at 4800 dpi under 247 narrow bars of 100
        // pixels.
        Case{"PageTooWide",
             {"--style", "standard", "--xdim", "25.4", "-o", "f.svg", std::string(20, 'W')},
             {"the barcode's page would be 8915.4 mm wide, and a page is at most 5080 mm "
              "(200 in)"}},
        Case{"ImageTooLarge",
             {"--style", "standard", "--scale", "100", "--quiet-zone", "100", "--dpi", "4800",
              "--height", "1000", "-o", "f.png", "A"},
             {"the image would be 24700 x 190176 pixels, more than can be made: ask for a "
              "smaller size"}},
        Case{"LetterOnAGlyphLabel",
             {"--style", "glyphs", "--media", "50x25mm", "-o", "f.pdf", "A1"},
             {"--style standard draws letters"}}),
    NameOf);

// The standard symbol's file as the library writes it for the same options, without a
// rasterizer: SVG with its line as text, BMP and PNG without the line.
struct FileCase {
    const char* name;
    std::vector<std::string> args;
    std::string code;
    StandardOptions standard;
    ImageOptions options;
    friend void PrintTo(const FileCase& x, std::ostream* os) { *os << x.name; }
};

ImageOptions Options(ImageFormat format, OutputSize size, const std::string& title,
                     StandardLook look = {}) {
    ImageOptions options;
    options.format = format;
    options.size = size;
    options.title = title;
    options.look = look;
    return options;
}

const FileCase kFiles[] = {
    {"Svg",
     {"--style", "standard", "-o", "f.svg", "IT-00042"},
     "IT-00042",
     {},
     Options(ImageFormat::Svg, {}, "IT-00042")},
    {"SvgCheckRatioXdimQuietZone",
     {"--style", "standard", "--check", "--ratio", "2.5", "--xdim", "0.3", "--quiet-zone", "10",
      "-o", "f.svg", "A-03-17"},
     "A-03-17",
     {.checkCharacter = true},
     Options(ImageFormat::Svg, {{1, 10}, 0.3, {}}, "A-03-17", {2.5, {}, true})},
    {"SvgFullAsciiHeight",
     {"--style", "standard", "--full-ascii", "--height", "12", "-o", "f.svg", "Hello, World!"},
     "Hello, World!",
     {.fullAscii = true},
     Options(ImageFormat::Svg, {}, "Hello, World!", {3, 12, true})},
    {"PngWithoutText",
     {"--style", "standard", "--no-text", "--scale", "3", "--quiet-zone", "10", "-o", "f.png",
      "BIN 4"},
     "BIN 4",
     {},
     Options(ImageFormat::Png, {{3, 10}, kPrintedMmPerPixel, {}}, "BIN 4", {3, {}, false})},
    {"BmpWithoutTextAtDots",
     {"--style", "standard", "--no-text", "--ratio", "2", "--xdim", "0.25", "--dpi", "203", "-o",
      "f.bmp", "LIB/2024+7"},
     "LIB/2024+7",
     {},
     Options(ImageFormat::Bmp, {{2, 0}, kPrintedMmPerPixel, 203}, "LIB/2024+7", {2, {}, false})},
};

class CliStandardFileTest : public CliTest, public testing::WithParamInterface<FileCase> {};

TEST_P(CliStandardFileTest, WritesTheLibrarysBytes) {
    const FileCase& c = GetParam();
    const ProcessResult r = Run(c.args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "") << "no warning about -a: the standard symbol has its start and stop";
    StandardEncoding encoding = EncodeStandard(c.code, c.standard);
    ASSERT_TRUE(encoding.symbol);
    MemoryFile expected;
    WriteBarcodeImage(expected, *encoding.symbol, c.options, nullptr, nullptr);
    EXPECT_EQ(ReadBytes(folder / fs::path(c.args[c.args.size() - 2])), expected.Bytes());
}

INSTANTIATE_TEST_SUITE_P(Files, CliStandardFileTest, testing::ValuesIn(kFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// A PNG within the limits whose line of text is wider than a cairo image may be (32767
// pixels) is made: 80 W at 43 dots a narrow bar (--xdim 0.23 at 4800 dpi), the line some
// 34,000 dots long. The image is the symbol's 82 characters of 16 narrow bars less the last
// gap across, and 5 mm of bars (945 dots) with 12 narrow bars of text down.
TEST_F(CliTest, APngWithALineWiderThanAnImageSurfaceIsMade) {
    const ProcessResult r = Run({"--style", "standard", "--dpi", "4800", "--xdim", "0.23",
                                 "--height", "5", "-o", "w.png", std::string(80, 'W')});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const Bytes png = ReadBytes(folder / "w.png");
    ASSERT_GE(png.size(), 24u);
    const auto big = [&](std::size_t at) {
        return png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
    };
    EXPECT_EQ(big(16), (82 * 16 - 1) * 43);
    EXPECT_EQ(big(20), 945 + 12 * 43);
}

// -a changes nothing in the standard symbol.
TEST_F(CliTest, AsterisksChangeNothingInTheStandardSymbol) {
    ASSERT_EQ(Run({"--style", "standard", "-o", "plain.svg", "42"}).exitCode, 0);
    const ProcessResult r = Run({"--style", "standard", "-a", "-o", "asterisks.svg", "42"});
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(ReadBytes(folder / "asterisks.svg"), ReadBytes(folder / "plain.svg"));
}

// Lower case letters are capitals in the symbol, said once per run and not with -q; with
// --full-ascii they are letters of their own.
TEST_F(CliTest, LowerCaseIsTakenAsCapitalsWithANoteOncePerRun) {
    ASSERT_EQ(Run({"--style", "standard", "-o", "upper.svg", "IT-1"}).exitCode, 0);
    ProcessResult r = Run({"--style", "standard", "-o", "lower.svg", "it-1"});
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(Lines(r.err), std::vector<std::string>{kLowerCaseNote});
    EXPECT_EQ(ReadBytes(folder / "lower.svg"), ReadBytes(folder / "upper.svg"));

    std::ofstream(folder / "list.txt") << "it-1\nbin 4\nA-3\nit-1\nIT-1\n";
    r = Run({"--style", "standard", "-f", "svg", "-b", "list.txt", "-d", "out"});
    EXPECT_EQ(r.exitCode, 1);
    // In a list, the note names the line; on the first line, a header is the likely cause.
    const std::string note = kLowerCaseNote.substr(std::string("orvane-cli: ").size());
    EXPECT_EQ(Lines(r.err),
              (std::vector<std::string>{
                  "list.txt:1: " + note + "; if this line is a header, --skip-header skips it",
                  "list.txt:4: duplicate of line 1", "list.txt:5: duplicate of line 1"}));
    EXPECT_THAT(NamesIn(folder / "out"), testing::ElementsAre("A-3.svg", "BIN 4.svg", "IT-1.svg"));
    std::ofstream(folder / "later.txt") << "\nIT-2\nbin 5\nbin 6\n";
    r = Run({"--style", "standard", "-f", "svg", "-b", "later.txt", "-d", "later"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(Lines(r.err), std::vector<std::string>{"later.txt:3: " + note});

    r = Run({"--style", "standard", "-q", "-f", "svg", "-b", "list.txt", "-d", "quiet"});
    EXPECT_EQ(Lines(r.err), (std::vector<std::string>{"list.txt:4: duplicate of line 1",
                                                      "list.txt:5: duplicate of line 1"}));

    r = Run({"--style", "standard", "--full-ascii", "-f", "svg", "-b", "list.txt", "-d", "ascii"});
    EXPECT_EQ(Lines(r.err), std::vector<std::string>{"list.txt:4: duplicate of line 1"});
    EXPECT_THAT(NamesIn(folder / "ascii"),
                testing::ElementsAre("A-3.svg", "IT-1.svg", "bin 4.svg", "it-1.svg"));
}

// A bad line is reported in its place and the rest of the list is made; a line too long
// names the standard symbol's limit.
TEST_F(CliTest, BadLinesOfTheStandardSymbolAndTheRestMade) {
    std::ofstream(folder / "list.txt") << "IT-00042\nA*B\n" << std::string(5000, 'A') << "\nZ\n";
    const ProcessResult r =
        Run({"--style", "standard", "-f", "svg", "-b", "list.txt", "-d", "out"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(Lines(r.err),
              (std::vector<std::string>{
                  "list.txt:2: invalid character '*' at position 2: a code holds 0-9, A-Z, space "
                  "and - . $ / + % only",
                  "list.txt:3: line longer than 4096 bytes: a code is at most 80 characters"}));
    EXPECT_THAT(NamesIn(folder / "out"), testing::ElementsAre("IT-00042.svg", "Z.svg"));
}

// A code whose page would be longer than any page is a bad line of the batch; the rest is
// made. At 10 mm a narrow bar, 3 characters of 15 narrow bars and 2 gaps are 470 mm; 32,
// 5110 mm.
TEST_F(CliTest, AStandardSymbolTooLongForAPageIsABadLineOfTheBatch) {
    std::ofstream(folder / "list.txt") << "A\n" << std::string(30, 'W') << "\nB\n";
    const ProcessResult r =
        Run({"--style", "standard", "--xdim", "10", "-f", "svg", "-b", "list.txt", "-d", "out"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "list.txt:2: the barcode's page would be 5110 mm wide, and a page is at "
                     "most 5080 mm (200 in)\n");
    EXPECT_THAT(NamesIn(folder / "out"), testing::ElementsAre("A.svg", "B.svg"));
}

// Without DejaVu Sans (a font configuration that knows no font), a line of text cannot be
// set: said, with the package that brings the font, and nothing written or made; without
// the line the file is made.
TEST_F(CliTest, AMissingFontIsSaidAndNothingIsWritten) {
    const fs::path config = folder / "fonts.conf";
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << (folder / "none")
                          << "</dir><cachedir>" << (folder / "cache")
                          << "</cachedir></fontconfig>\n";
    const auto run = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"env", "FONTCONFIG_FILE=" + config.string(), ORVANE_CLI});
        ProcessOptions options;
        options.workingFolder = folder.Path();
        return RunProcess(args, options);
    };
    const std::string missing =
        "the font DejaVu Sans is not installed (Debian package fonts-dejavu-core)";
    ProcessResult r = run({"--style", "standard", "-o", "tag.png", "IT-1"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "orvane-cli: cannot make tag.png: " + missing + "\n");
    r = run({"--media", "50x25mm", "-o", "roll.pdf", "IT-1"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "orvane-cli: " + missing + "\n");
    std::set<std::string> left = folder.Names();
    left.erase("fonts.conf");
    left.erase("cache"); // fontconfig's, if it made one
    EXPECT_THAT(left, IsEmpty());
    r = run({"--style", "standard", "--no-text", "-o", "tag.png", "IT-1"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fs::exists(folder / "tag.png"));
}

} // namespace
