// Labels on a printer's dots, as label PDFs laid on them (--dpi, rendered by pdftoppm in
// black and white at that resolution) and as printed on the 203 and 300 dpi Zebra queues of
// the tests' private CUPS (what their driver sends decoded back into dots), in both styles:
// every label reads back with zbarimg and ZXingReader, and every bar and space measures
// exactly its number of dots. A code too long for one dot a narrow bar is refused with
// nothing written or sent, naming the longest that fits.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/BarcodeReaders.h"
#include "tests/support/Code39Widths.h"
#include "tests/support/DotImage.h"
#include "tests/support/DotRuns.h"
#include "tests/support/DymoLabels.h"
#include "tests/support/PrivateCups.h"
#include "tests/support/PwgRaster.h"
#include "tests/support/RunProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/VectorFiles.h"
#include "tests/support/ZplLabels.h"

#ifndef ORVANE_CLI
#error "ORVANE_CLI must name the orvane-cli binary"
#endif

namespace {

using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

// Where a label lies on a page, in inches, and how many a page holds.
struct Sheet {
    int nx = 1;
    int ny = 1;
    double x0 = 0, y0 = 0, dx = 0, dy = 0;
    double width = 0, height = 0; // 0: the whole page
};

// Avery 5160, as its template file has it.
constexpr Sheet kAvery5160{3, 10, 0.15625, 0.5, 2.78125, 1.0, 2.625, 1.0};
// Avery L7160 (an A4 sheet), as its template file has it in points.
constexpr Sheet kAveryL7160{3,          7,          21.2 / 72,  43.9 / 72,
                            187.2 / 72, 108.0 / 72, 181.4 / 72, 108.0 / 72};

enum class Style { Glyphs, Standard };

struct DotCase {
    const char* name;
    std::vector<std::string> product;
    int dpi;
    Sheet sheet;
    Style style = Style::Glyphs;
};

void PrintTo(const DotCase& c, std::ostream* out) { *out << c.name; }

// The code of n digits: "1", "12", ..., "123456789012345678".
std::string CodeOf(int digits) {
    std::string code;
    for (int i = 0; i < digits; ++i) {
        code.push_back(static_cast<char>('0' + (i + 1) % 10));
    }
    return code;
}

std::vector<std::string> CodesUpTo(int digits) {
    std::vector<std::string> codes;
    for (int n = 1; n <= digits; ++n) {
        codes.push_back(CodeOf(n));
    }
    return codes;
}

// An asset list as people keep one: tags, bin locations, part numbers and every other of
// Code 39's 43 characters, in codes of 1 to 15 characters.
const std::vector<std::string> kAssets{
    "IT-00042",       "A-03-17",  "BIN 4",       "LIB/2024+7", "PART.77$%", "Z",
    "QWERTYUIOPASDF", "GHJKLXCV", "BNM 1234567", "0",          "WH-12.B/3", "RACK 9-C",
};

// The codes a case puts on its labels at first.
std::vector<std::string> CodesOf(const DotCase& c) {
    return c.style == Style::Glyphs ? CodesUpTo(18) : kAssets;
}

// The longest code that a refusal names.
std::optional<int> LongestNamed(const std::string& refusal) {
    std::smatch longest;
    if (!std::regex_search(refusal, longest, std::regex("has ([0-9]+) digits"))) {
        return std::nullopt;
    }
    return std::stoi(longest[1]);
}

// The dots of label `k` of a page, as the sheet lays it out.
DotImage LabelOf(const DotImage& page, const Sheet& sheet, int k, int dpi) {
    if (sheet.width == 0) {
        return page;
    }
    const auto dots = [dpi](double inches) { return static_cast<int>(std::lround(inches * dpi)); };
    return page.Cut(dots(sheet.x0 + (k % sheet.nx) * sheet.dx),
                    dots(sheet.y0 + (k / sheet.nx) * sheet.dy), dots(sheet.width),
                    dots(sheet.height));
}

// Label k of the page holds `code`: both readers read it, and along a row of its bars each
// bar and space is its Code 39 width times a whole number of dots: the glyphs' (narrow bar
// X, wide bar 4 X, spaces 2 X and 5 X, 2 X between characters; a row a quarter down), or
// the standard symbol's (narrow X, wide 3 X, X between characters; a row near the top, as
// its human-readable line lies below the bars). On a sheet, the symbol with its quiet zones
// of 10 X (and the glyphs' last cell with its gap of 2 X after the last bar) is centred
// across its label, its left edge on the dot nearest to where that puts it, worked out from
// the sheet's inches.
void ExpectCodeInWholeDots(const DotImage& page, const Sheet& sheet, int k, int dpi,
                           const std::string& code, Style style, const std::string& png) {
    SCOPED_TRACE("code " + code);
    const DotImage label = LabelOf(page, sheet, k, dpi);
    EXPECT_EQ(ReadBarcodes(label, png), BothRead(code + "\n"));
    const DotImage::Box box = label.DarkBox();
    ASSERT_GT(box.width, 0);
    const std::vector<int> modules =
        Code39BarsAndSpaces("*" + code + "*", style == Style::Glyphs ? Code39Widths{1, 4, 2, 5, 2}
                                                                     : Code39Widths{1, 3, 1, 3, 1});
    int symbolWidth = 0;
    for (const int width : modules) {
        symbolWidth += width;
    }
    ASSERT_EQ(box.width % symbolWidth, 0) << box.width << " dots for " << symbolWidth;
    const int x = box.width / symbolWidth;
    std::vector<int> expected;
    for (const int width : modules) {
        expected.push_back(width * x);
    }
    EXPECT_EQ(BarsAndSpaces(label, box.top + (style == Style::Glyphs ? 25 : 2) * x), expected);
    if (sheet.width > 0) {
        const double left = (sheet.x0 + (k % sheet.nx) * sheet.dx) * dpi;
        const int symbol = box.width + (style == Style::Glyphs ? 2 * x : 0) + 2 * 10 * x;
        const double centred = left + (sheet.width * dpi - symbol) / 2;
        EXPECT_EQ(box.left, std::lround(centred) + 10 * x - std::lround(left));
    }
}

void WriteList(const std::string& path, const std::vector<std::string>& codes) {
    std::ofstream out(path);
    for (const std::string& code : codes) {
        out << code << "\n";
    }
}

// orvane-cli putting `codes` on the case's labels, then `where` they go.
ProcessResult MakeLabels(const DotCase& c, const TempFolder& folder,
                         const std::vector<std::string>& codes,
                         const std::vector<std::string>& where) {
    const std::string list = folder / "codes.txt";
    WriteList(list, codes);
    std::vector<std::string> run{ORVANE_CLI, "-a", "-q", "-b", list};
    if (c.style == Style::Glyphs) {
        run.insert(run.end(), {"--style", "glyphs"});
    }
    run.insert(run.end(), c.product.begin(), c.product.end());
    run.insert(run.end(), where.begin(), where.end());
    return RunProcess(run);
}

// --dpi PDFs.
const DotCase kPdfCases[] = {
    {"Roll50x25mmAt203", {"--media", "50x25mm"}, 203, {}},
    {"Roll50x25mmAt300", {"--media", "50x25mm"}, 300, {}},
    {"Roll4x6inAt203", {"--media", "4x6in"}, 203, {}},
    {"Avery5160At203", {"--template", "Avery 5160"}, 203, kAvery5160},
    {"Avery5160At300", {"--template", "Avery 5160"}, 300, kAvery5160},
    {"StandardRoll50x25mmAt203", {"--media", "50x25mm"}, 203, {}, Style::Standard},
    {"StandardAvery5160At203", {"--template", "Avery 5160"}, 203, kAvery5160, Style::Standard},
};

class LabelDotsPdfTest : public ::testing::TestWithParam<DotCase> {
protected:
    TempFolder folder;
};

TEST_P(LabelDotsPdfTest, EveryLabelReadsAndEveryBarIsWholeDots) {
    const DotCase& c = GetParam();
    const std::vector<std::string> dpi{"--dpi", std::to_string(c.dpi), "-o"};
    const auto to = [&](const std::string& name) {
        std::vector<std::string> where = dpi;
        where.push_back(folder / name);
        return where;
    };
    std::vector<std::string> codes = CodesOf(c);
    ProcessResult made = MakeLabels(c, folder, codes, to("labels.pdf"));
    if (made.exitCode != 0 && c.style == Style::Glyphs) {
        // Too long for one dot a narrow bar: refused, naming the longest code that fits,
        // which then is made, and the next longer refused alone.
        ASSERT_EQ(made.exitCode, 2) << made.err;
        EXPECT_THAT(folder.Names(), Not(::testing::Contains("labels.pdf")));
        const std::optional<int> fits = LongestNamed(made.err);
        ASSERT_TRUE(fits) << made.err;
        ASSERT_GE(*fits, 1);
        EXPECT_EQ(MakeLabels(c, folder, {CodeOf(*fits + 1)}, to("longer.pdf")).exitCode, 2);
        EXPECT_THAT(folder.Names(), Not(::testing::Contains("longer.pdf")));
        codes = CodesUpTo(*fits);
        made = MakeLabels(c, folder, codes, to("labels.pdf"));
    }
    ASSERT_EQ(made.exitCode, 0) << made.err;

    const std::string prefix = folder / "page";
    ASSERT_EQ(RenderPdfPages(folder / "labels.pdf", prefix, c.dpi, PagePixels::Mono).exitCode, 0);
    std::vector<std::string> pages;
    for (const std::string& name : folder.Names()) {
        if (name.starts_with("page-")) {
            pages.push_back(folder / name);
        }
    }
    const int perPage = c.sheet.nx * c.sheet.ny;
    ASSERT_EQ(pages.size(), (codes.size() + perPage - 1) / perPage);
    for (std::size_t k = 0; k < codes.size(); ++k) {
        const DotImage page = DotImage::ReadPnm(pages[k / perPage]);
        ExpectCodeInWholeDots(page, c.sheet, static_cast<int>(k % perPage), c.dpi, codes[k],
                              c.style, folder / "label.png");
    }
}

INSTANTIATE_TEST_SUITE_P(Products, LabelDotsPdfTest, ::testing::ValuesIn(kPdfCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Printed on a label queue: a Zebra one, whose dpi the case's names, or the driverless
// roll printer (a case whose name ends in "OnRoll203").
const DotCase kPrinterCases[] = {
    {"Roll50x25mmOnZebra203", {"--media", "50x25mm"}, 203, {}},
    {"Roll50x25mmOnZebra300", {"--media", "50x25mm"}, 300, {}},
    {"Roll4x6inOnZebra203", {"--media", "4x6in"}, 203, {}},
    {"Roll4x6inOnZebra300", {"--media", "4x6in"}, 300, {}},
    {"AveryL7160OnZebra203", {"--template", "Avery L7160"}, 203, kAveryL7160},
    {"StandardRoll50x25mmOnZebra203", {"--media", "50x25mm"}, 203, {}, Style::Standard},
    {"StandardAveryL7160OnZebra203",
     {"--template", "Avery L7160"},
     203,
     kAveryL7160,
     Style::Standard},
    {"Roll50x25mmOnRoll203", {"--media", "50x25mm"}, 203, {}},
    {"StandardRoll50x25mmOnRoll203", {"--media", "50x25mm"}, 203, {}, Style::Standard},
};

// The queue a printer case prints on.
std::string QueueOf(const DotCase& c) {
    if (std::string(c.name).ends_with("OnRoll203")) {
        return PrivateCups::kRoll;
    }
    return c.dpi == 203 ? PrivateCups::kZebra203 : PrivateCups::kZebra300;
}

// The pages a label queue was sent in one job, decoded back into its dots.
std::vector<DotImage> PrintedPages(const std::string& queue, const std::string& output) {
    std::vector<DotImage> pages;
    if (queue == PrivateCups::kRoll) {
        for (PwgPage& page : DecodePwgFile(output)) {
            pages.push_back(std::move(page.dots));
        }
    } else {
        for (ZplLabel& label : DecodeZplFile(output)) {
            pages.push_back(std::move(label.dots));
        }
    }
    return pages;
}

class LabelDotsPrinterTest : public PrivateCupsTest, public ::testing::WithParamInterface<DotCase> {
protected:
    TempFolder folder;
};

TEST_P(LabelDotsPrinterTest, EveryLabelReadsAndEveryBarIsWholeDots) {
    const DotCase& c = GetParam();
    const std::string queue = QueueOf(c);
    const std::vector<std::string> print{"-p", "--printer", queue};
    std::vector<std::string> codes = CodesOf(c);
    ProcessResult made = MakeLabels(c, folder, codes, print);
    if (made.exitCode != 0 && c.style == Style::Glyphs) {
        ASSERT_EQ(made.exitCode, 2) << made.err;
        EXPECT_THAT(NewJobs(), IsEmpty()) << "nothing is sent";
        const std::optional<int> fits = LongestNamed(made.err);
        ASSERT_TRUE(fits) << made.err;
        EXPECT_EQ(MakeLabels(c, folder, {CodeOf(*fits + 1)}, print).exitCode, 2);
        EXPECT_THAT(NewJobs(), IsEmpty());
        codes = CodesUpTo(*fits);
        made = MakeLabels(c, folder, codes, print);
    }
    ASSERT_EQ(made.exitCode, 0) << made.err;

    const std::vector<std::string> outputs = NewOutputs(queue);
    ASSERT_EQ(outputs.size(), 1u) << "one job";
    const std::vector<DotImage> printed = PrintedPages(queue, outputs[0]);
    const int perPage = c.sheet.nx * c.sheet.ny;
    ASSERT_EQ(printed.size(), (codes.size() + perPage - 1) / perPage);
    for (std::size_t k = 0; k < codes.size(); ++k) {
        ExpectCodeInWholeDots(printed[k / perPage], c.sheet, static_cast<int>(k % perPage), c.dpi,
                              codes[k], c.style, folder / "label.png");
    }
}

INSTANTIATE_TEST_SUITE_P(Queues, LabelDotsPrinterTest, ::testing::ValuesIn(kPrinterCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A page of -p in the standard symbol, on the Zebra queue's own page: at its top-left
// corner, the narrow bar 21.3/192 mm in whole dots (1 at 203 dpi), the wide 3, every bar
// and space its dots, read by both readers.
class PrintedPageTest : public PrivateCupsTest {
protected:
    TempFolder folder;
};

TEST_F(PrintedPageTest, TheStandardSymbolOnAPageOfItsOwn) {
    const std::string code = "IT-00042";
    const ProcessResult made = RunProcess(
        {ORVANE_CLI, "--style", "standard", "-p", "--printer", PrivateCups::kZebra203, code});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const std::vector<std::string> outputs = NewOutputs(PrivateCups::kZebra203);
    ASSERT_EQ(outputs.size(), 1u);
    const std::vector<ZplLabel> printed = DecodeZplFile(outputs[0]);
    ASSERT_EQ(printed.size(), 1u);
    const DotImage& page = printed[0].dots;
    EXPECT_EQ(ReadBarcodes(page, folder / "page.png"), BothRead(code + "\n"));
    const DotImage::Box box = page.DarkBox();
    // The queue's page has no margins: its printable area starts at its first dot.
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(BarsAndSpaces(page, box.top + 2), Code39BarsAndSpaces("*" + code + "*", {}));
}

// A page of -p that the queue's page cannot hold whole would be cut at its margin: refused
// before anything is printed, exit 2, naming the code, its width or height and what the
// page prints across or down, in millimetres worked out here from the printer's dots. The
// Dymo queue's Address label (its PPD's default) is 81 pt wide with margins of 2 pt, 0.71 mm
// or 9 whole dots at 300 dpi: it prints 337 - 2 x 9 = 319 dots across. The Zebra queue's
// 4 x 5 in label, without margins, prints 1015 dots down at 203 dpi.
struct PageFitCase {
    const char* name;
    std::vector<std::string> args; // before -p --printer QUEUE CODE
    const char* queue;
    std::string code;
    std::string refusal;
};

void PrintTo(const PageFitCase& c, std::ostream* out) { *out << c.name; }

// Millimetres of `dots` at `dpi` as the messages write them, to 0.1 mm.
std::string Mm(double dots, int dpi) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", dots * 25.4 / dpi);
    std::string mm = text;
    if (mm.ends_with(".0")) {
        mm.resize(mm.size() - 2);
    }
    return mm + " mm";
}

const PageFitCase kPageFits[] = {
    // 18 digits in asterisks: 20 glyphs of 24 pixels, one dot each at 300 dpi.
    {"GlyphsWiderThanTheDymoPage",
     {"-a"},
     PrivateCups::kDymo,
     "123456789012345678",
     "123456789012345678 is " + Mm(20 * 24, 300) + " wide at 300 dpi: wider than the " +
         Mm(319, 300) + " that a page of Dymo prints across"},
    // 500 mm of bars at 203 dpi, 3998 dots, and the line's 12 narrow bars of one dot.
    {"StandardHigherThanTheZebraPage",
     {"--style", "standard", "--height", "500"},
     PrivateCups::kZebra203,
     "IT-1",
     "IT-1 is " + Mm(std::round(500 * 203 / 25.4) + 12, 203) +
         " high at 203 dpi: higher than the " + Mm(1015, 203) +
         " that a page of Zebra203 prints down"},
};

class PageFitTest : public PrivateCupsTest, public ::testing::WithParamInterface<PageFitCase> {};

TEST_P(PageFitTest, APageTooLargeIsRefusedAndNothingPrinted) {
    const PageFitCase& c = GetParam();
    std::vector<std::string> args{ORVANE_CLI};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), {"-p", "--printer", c.queue, c.code});
    const ProcessResult run = RunProcess(args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "orvane-cli: " + c.refusal + "\n");
    EXPECT_THAT(NewJobs(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Pages, PageFitTest, ::testing::ValuesIn(kPageFits),
                         [](const auto& info) { return std::string(info.param.name); });

// In a batch, a code whose page the queue cannot hold is a bad line, said with its line:
// the others print, as one job, said once printed, and the run exits 1.
TEST_F(PrintedPageTest, InABatchAPageTooLargeIsABadLine) {
    struct Batch {
        std::vector<std::string> style;
        const char* queue;
        std::string wide;
    };
    for (const Batch& batch :
         {Batch{{"-a"}, PrivateCups::kDymo, "123456789012345678"},
          Batch{{"--style", "standard"}, PrivateCups::kZebra203, std::string(80, 'W')}}) {
        SCOPED_TRACE(batch.queue);
        std::ofstream(folder / "codes.txt") << "1\n" << batch.wide << "\n42\n";
        std::vector<std::string> args{ORVANE_CLI};
        args.insert(args.end(), batch.style.begin(), batch.style.end());
        args.insert(args.end(), {"-p", "--printer", batch.queue, "-b", folder / "codes.txt"});
        const ProcessResult run = RunProcess(args);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_THAT(run.err,
                    testing::MatchesRegex(
                        folder / "codes.txt" + ":2: " + batch.wide +
                        " is [0-9.]+ mm wide at [0-9]+ dpi: wider than the [0-9.]+ mm "
                        "that a page of " +
                        batch.queue + " prints across\norvane-cli: printed on " + batch.queue +
                        " \\(job " + batch.queue + "-[0-9]+\\): medium [^,]+, [0-9]+ dpi\n"));
        const std::vector<std::string> outputs = NewOutputs(batch.queue);
        ASSERT_EQ(outputs.size(), 1u) << "one job";
        EXPECT_EQ(batch.queue == std::string(PrivateCups::kDymo) ? DecodeDymoFile(outputs[0]).size()
                                                                 : DecodeZplFile(outputs[0]).size(),
                  2u)
            << "the pages of 1 and 42";
    }
}

// An instance of the 300 dpi queue set to 203 dpi in the user's lpoptions: the labels are
// laid at 203 dpi and the job asks for it, so that they print dot for dot there; without
// the request the queue's own 300 dpi would stretch every bar by a part of a dot.
TEST_F(PrintedPageTest, AnInstanceOfAnotherResolutionPrintsAtIt) {
    TempFolder home;
    std::filesystem::create_directory(home / ".cups");
    std::ofstream(home / ".cups/lpoptions") << "Dest Zebra300/r203 Resolution=203dpi\n";
    const ProcessResult made =
        RunProcess({"env", "HOME=" + home.Path().string(), ORVANE_CLI, "-q", "--media", "50x25mm",
                    "-p", "--printer", "Zebra300/r203", "IT-42"});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const std::vector<std::string> outputs = NewOutputs(PrivateCups::kZebra300);
    ASSERT_EQ(outputs.size(), 1u);
    const std::vector<ZplLabel> printed = DecodeZplFile(outputs[0]);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].dots.Width(), 400) << "50 mm at 203 dpi";
    ExpectCodeInWholeDots(printed[0].dots, {}, 0, 203, "IT-42", Style::Standard,
                          folder / "label.png");
}

// The driverless roll printer says no default medium through CUPS, but takes one size: a
// page of -p is that roll's, 50 x 25 mm in its dots, not a sheet of paper, and the line on
// standard error names the queue, the job, the medium and the resolution.
TEST_F(PrintedPageTest, WithoutMediaTheRollPrintsOnItsOwnMedium) {
    const ProcessResult made = RunProcess({ORVANE_CLI, "-a", "-p", "--printer", "Roll", "42"});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    EXPECT_THAT(made.err,
                testing::MatchesRegex("orvane-cli: printed on Roll \\(job Roll-[0-9]+\\): "
                                      "medium custom_50x25mm_50x25mm, 203 dpi\n"));
    const std::vector<std::string> outputs = NewOutputs(PrivateCups::kRoll);
    ASSERT_EQ(outputs.size(), 1u);
    const std::vector<PwgPage> pages = DecodePwgFile(outputs[0]);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].dpiAcross, 203);
    EXPECT_EQ(pages[0].dots.Width(), 400);
    EXPECT_EQ(pages[0].dots.Height(), 200);
    EXPECT_EQ(ReadBarcodes(pages[0].dots, folder / "page.png"), BothRead("42\n"));
}

// A page the queue has no medium for is refused before anything is sent, naming the sizes
// the queue has; a queue that takes custom sizes takes one in its range.
TEST_F(PrintedPageTest, APageOfAMediumTheQueueLacksIsRefused) {
    struct Case {
        const char* queue;
        std::vector<std::string> product;
        const char* said; // empty: printed
    };
    const Case cases[] = {
        {PrivateCups::kRoll,
         {"--media", "100x150mm"},
         "orvane-cli: Roll has no medium of 100x150mm: it takes 50x25mm\n"},
        {PrivateCups::kDymo,
         {"--media", "100x150mm"},
         "orvane-cli: Dymo has no medium of 100x150mm: it takes 28.58x88.9mm, 35.63x88.9mm, "},
        {PrivateCups::kZebra203,
         {"--template", "Avery 5160"},
         "orvane-cli: Zebra203 has no medium of 215.9x279.4mm: it takes "},
        {PrivateCups::kRoll, {"--media", "50x25mm"}, ""},
        {PrivateCups::kPdfQueue, {"--media", "100x150mm"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.queue) + " " + c.product.back());
        std::vector<std::string> run{ORVANE_CLI, "-q", "-p", "--printer", c.queue};
        run.insert(run.end(), c.product.begin(), c.product.end());
        run.push_back("IT-1");
        const std::size_t jobsBefore = NewJobs().size();
        const ProcessResult made = RunProcess(run);
        if (*c.said == '\0') {
            EXPECT_EQ(made.exitCode, 0) << made.err;
            EXPECT_EQ(made.err, "");
            EXPECT_EQ(NewJobs().size(), jobsBefore + 1);
        } else {
            EXPECT_EQ(made.exitCode, 2);
            EXPECT_THAT(made.err, StartsWith(c.said));
            EXPECT_EQ(NewJobs().size(), jobsBefore) << "nothing is sent";
        }
    }
}

// The narrowest run of dots along a row of the label's bars: its narrow bar or space.
int NarrowestRun(const DotImage& label) {
    const DotImage::Box box = label.DarkBox();
    const std::vector<int> runs = BarsAndSpaces(label, box.top + 2);
    return runs.empty() ? 0 : *std::min_element(runs.begin(), runs.end());
}

// On the same small label, a 12-digit code gets a narrow bar twice as wide in the standard
// style as in the glyph style: its symbol takes 224 narrow bars where the glyphs take 336.
TEST(LabelDotsStyleTest, TheStandardSymbolGetsAWiderNarrowBar) {
    TempFolder folder;
    const std::string code = "123456789012";
    int narrow[2] = {};
    for (const Style style : {Style::Glyphs, Style::Standard}) {
        const DotCase c{"Avery5167At300", {"--template", "Avery 5167"}, 300, {}, style};
        const std::string pdf = folder / "label.pdf";
        const ProcessResult made = MakeLabels(c, folder, {code}, {"--dpi", "300", "-o", pdf});
        ASSERT_EQ(made.exitCode, 0) << made.err;
        const std::string prefix = folder / "page";
        ASSERT_EQ(RenderPdfPage(pdf, prefix, 300, PagePixels::Mono).exitCode, 0);
        // Avery 5167's first label: 1.75 x 0.5 in, its corner at (0.28125, 0.5) in.
        const DotImage label = DotImage::ReadPnm(prefix + ".pbm").Cut(84, 150, 525, 150);
        EXPECT_EQ(ReadBarcodes(label, folder / "label.png"), BothRead(code + "\n"));
        narrow[static_cast<int>(style)] = NarrowestRun(label);
    }
    EXPECT_EQ(narrow[0], 1) << "the glyphs' narrow bar";
    EXPECT_EQ(narrow[1], 2) << "the standard symbol's narrow bar";
}

} // namespace
