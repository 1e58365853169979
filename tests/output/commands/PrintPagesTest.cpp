// Pages of several barcodes as one print job, against a recording printer: a page per
// code as the Print command prints it (orvane-cli -p), and pages of labels.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "FakePrinter.h"
#include "barcode/CCode39Symbol.h"
#include "barcode/ComposeMonoBits.h"
#include "barcode/Geometry.h"
#include "barcode/MonoBits.h"
#include "barcode/StandardSymbol.h"
#include "output/commands/PrintBarcode.h"
#include "output/commands/PrintPages.h"
#include "output/images/BarcodeImage.h"
#include "output/images/StandardDrawing.h"
#include "output/labels/LabelBarcodes.h"
#include "output/labels/LabelError.h"
#include "output/labels/LabelPages.h"
#include "output/labels/LabelSymbolFit.h"
#include "tests/support/KnownLabelProducts.h"
#include "tests/support/ModuleRow.h"
#include "tests/support/RecordingPrompts.h"
#include "tests/support/RecordingRasterizer.h"
#include "tests/support/RunBarcodes.h"
#include "tests/support/StandardSymbols.h"

namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

constexpr const char* kCaption = "Print Cancelled";

// Tells a print's failures as the dialog's boxes would.
PrintFailureReport ReportTo(RecordingPrompts& prompts) {
    return [&prompts](PrintFailure failure) {
        const PrintMessage message = PrintMessageOf(failure);
        prompts.ShowMessage(message.text, kCaption, message.icon);
    };
}

std::vector<CCode39Symbol> Symbols(std::initializer_list<const char*> codes) {
    std::vector<CCode39Symbol> symbols(codes.size());
    auto code = codes.begin();
    for (CCode39Symbol& symbol : symbols) {
        symbol.SetAsterisks(true);
        symbol.SetText(*code++);
    }
    return symbols;
}

std::vector<std::uint8_t> Composed(const CCode39Symbol& symbol) {
    MonoBits bits;
    EXPECT_TRUE(bits.Allocate(symbol.Length()));
    ComposeMonoBits(symbol, bits);
    return {bits.Bits(), bits.Bits() + bits.Size()};
}

// The composed rows with each pixel `scale` x `scale` dots.
std::vector<std::uint8_t> Scaled(const CCode39Symbol& symbol, int scale) {
    MonoBits bits;
    EXPECT_TRUE(bits.Allocate(symbol.Length()));
    ComposeMonoBits(symbol, bits);
    const BarcodeImage image(bits, {scale, 0});
    return {image.Bits(), image.Bits() + image.Size()};
}

// A 1-bit image of dots as the label pages hand it over: bottom-up, black and white.
MonoImageInfo DotImageInfo(std::int32_t width, std::int32_t height) {
    MonoImageInfo info;
    info.width = width;
    info.height = height;
    info.colors = {PaletteEntry{0, 0, 0, 0}, PaletteEntry{255, 255, 255, 0}};
    return info;
}

LabelRequest Request(std::size_t skip, std::size_t copies = 1,
                     std::optional<double> xdim = std::nullopt) {
    LabelRequest request;
    request.skip = skip;
    request.copies = copies;
    request.xdim = xdim;
    return request;
}

CallLog Then(CallLog calls, const CallLog& more) {
    calls.insert(calls.end(), more.begin(), more.end());
    return calls;
}

const CallLog kJob{"QueryDefaultPrinter", "CanStretch", "StartDoc Orvane 1.2"};
const CallLog kPage{"StartPage",    "SetBkModeTransparent", "DotsPerInchX",
                    "DotsPerInchY", "StretchImage",         "EndPage"};

struct PagesOutcome {
    const char* name;
    std::function<void(FakePrinter::Script&)> script;
    std::vector<const char*> codes;
    CallLog calls;
    std::vector<Message> messages;
    friend void PrintTo(const PagesOutcome& outcome, std::ostream* out) { *out << outcome.name; }
};

// One row per way out; a job once started is aborted after its message.
const PagesOutcome kPagesOutcomes[] = {
    {"TwoPagesOneJob",
     [](FakePrinter::Script&) {},
     {"42", "7"},
     Then(Then(Then(kJob, kPage), kPage), {"EndDoc"}),
     {}},
    {"NoPrinter",
     [](FakePrinter::Script& s) { s.hasPrinter = false; },
     {"42"},
     {"QueryDefaultPrinter", "ShowMessage"},
     {{"Default Printer Not Found.", kCaption, MessageIcon::None}}},
    {"NoCodes",
     [](FakePrinter::Script&) {},
     {},
     {"QueryDefaultPrinter", "ShowMessage"},
     {{"No Data to Print!", kCaption, MessageIcon::Warning}}},
    {"PageNotStarted",
     [](FakePrinter::Script& s) { s.startPage = -1; },
     {"42", "7"},
     Then(kJob, {"StartPage", "ShowMessage", "AbortDoc"}),
     {{"Could not start printing - Possible Hardware Error.", kCaption, MessageIcon::None}}},
    {"NotDrawn",
     [](FakePrinter::Script& s) { s.stretch = false; },
     {"42", "7"},
     Then(kJob, {"StartPage", "SetBkModeTransparent", "DotsPerInchX", "DotsPerInchY",
                 "StretchImage", "ShowMessage", "AbortDoc"}),
     {{"Could Not Scale Printer Output!", kCaption, MessageIcon::None}}},
    {"FirstPageRefused",
     [](FakePrinter::Script& s) { s.endPage = false; },
     {"42", "7"},
     Then(Then(kJob, kPage), {"ShowMessage", "AbortDoc"}),
     {{"The printing system did not accept the job: nothing was printed.", kCaption,
       MessageIcon::None}}},
    {"LastPageRefused",
     [](FakePrinter::Script& s) { s.endPage = false; },
     {"42"},
     Then(Then(kJob, kPage), {"EndDoc", "ShowMessage"}),
     {{"The printing system did not accept the job: nothing was printed.", kCaption,
       MessageIcon::None}}},
    {"JobRefused",
     [](FakePrinter::Script& s) { s.endDoc = false; },
     {"42"},
     Then(Then(kJob, kPage), {"EndDoc", "ShowMessage"}),
     {{"The printing system did not accept the job: nothing was printed.", kCaption,
       MessageIcon::None}}},
};

class PrintBarcodePagesTest : public ::testing::TestWithParam<PagesOutcome> {};

TEST_P(PrintBarcodePagesTest, StepsAndMessages) {
    const PagesOutcome& outcome = GetParam();
    CallLog log;
    FakePrinter::Script script;
    outcome.script(script);
    FakePrinter printer(log, script);
    RecordingPrompts prompts(log);
    std::vector<CCode39Symbol> symbols(outcome.codes.size());
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        symbols[i].SetText(outcome.codes[i]);
    }
    EXPECT_EQ(PrintBarcodePages(symbols, printer, ReportTo(prompts)), outcome.messages.empty());
    EXPECT_THAT(log, ElementsAreArray(outcome.calls));
    EXPECT_THAT(prompts.messages, ElementsAreArray(outcome.messages));
}

INSTANTIATE_TEST_SUITE_P(Outcomes, PrintBarcodePagesTest, ::testing::ValuesIn(kPagesOutcomes),
                         [](const auto& info) { return std::string(info.param.name); });

// The Print command's size, 21.3/192 mm a pixel, in whole dots of the printer: at least
// one, else the nearest number (1.31 dots at 300 dpi, 2.62 at 600, 0.89 at 203).
TEST(PrintBarcodePagesTest, WholeDotSizes) {
    EXPECT_EQ(WholeDotPrintSize(8, 300, 300), (PrintSize{192, 100}));
    EXPECT_EQ(WholeDotPrintSize(8, 600, 300), (PrintSize{576, 100}));
    EXPECT_EQ(WholeDotPrintSize(20, 203, 203), (PrintSize{480, 100}));
    EXPECT_EQ(WholeDotPrintSize(1, 72, 1200), (PrintSize{24, 500}));
}

// Each page is the one the Print command prints, its pixels in whole dots: the composed
// rows at the origin.
TEST(PrintBarcodePagesTest, EachPageAsThePrintCommandPrintsIt) {
    CallLog log;
    FakePrinter printer(log, {.dpiX = 600, .dpiY = 300});
    RecordingPrompts prompts;
    const std::vector<CCode39Symbol> symbols = Symbols({"1", "123456789012345678"});
    EXPECT_TRUE(PrintBarcodePages(symbols, printer, ReportTo(prompts)));
    EXPECT_THAT(prompts.messages, IsEmpty());
    ASSERT_EQ(printer.stretched.size(), 2u);
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        const FakePrinter::Stretch& page = printer.stretched[i];
        const PrintSize size = WholeDotPrintSize(symbols[i].Length(), 600, 300);
        EXPECT_EQ(page.x, 0);
        EXPECT_EQ(page.y, 0);
        EXPECT_EQ(page.width, size.width);
        EXPECT_EQ(page.height, size.height);
        EXPECT_EQ(page.info, PrintImageInfo(symbols[i].Length()));
        EXPECT_EQ(page.bits, Composed(symbols[i]));
    }
}

// One narrow bar for the whole run: the one with which the longest symbol fits.
TEST(PlanLabelsTest, TheLongestSymbolSetsTheNarrowBar) {
    const LabelProduct product = known_labels::Avery5160();
    const LabelBarcodes symbols = GlyphBarcodes({"1", "123456789012345678", "42"});
    const LabelPlan plan = PlanLabels(product, symbols, {});
    LabelSymbolSize twenty;
    twenty.characters = 20;
    const BarcodeFit longest = FitLabelSymbol(product, twenty);
    EXPECT_EQ(plan.fit.modules, longest.modules);
    EXPECT_DOUBLE_EQ(plan.fit.xdim, longest.xdim);
    EXPECT_EQ(SymbolFit(plan, 3).modules, LabelBarcodeModules(3));
    EXPECT_DOUBLE_EQ(SymbolFit(plan, 3).xdim, plan.fit.xdim);
    EXPECT_EQ(plan.labels.SheetCount(), 1u);
    EXPECT_THROW(PlanLabels(product, symbols, Request(0, 1, 0.3)), LabelError);
    EXPECT_THROW(PlanLabels(product, symbols, Request(30)), LabelError);
}

// Where a barcode of `width` x `height` dots, its quiet zones included, lies on label k of
// Avery 5160 at 300 dpi: centred on the label, its top-left corner on the nearest dot. The
// label from the template's numbers (inches), row by row.
struct DotCorner {
    long x;
    long y;
};
DotCorner Avery5160CentredCorner(int k, double width, double height) {
    const double left = (0.15625 + (k % 3) * 2.78125) * 300;
    const double top = (0.5 + (k / 3) * 1.0) * 300;
    return {std::lround(left + (2.625 * 300 - width) / 2),
            std::lround(top + (1.0 * 300 - height) / 2)};
}

// The labels' quiet zone: 10 narrow bars left and right.
constexpr int kQuietBars = 10;

TEST(PrintLabelPagesTest, EachBarcodeCentredOnItsLabelInWholeDots) {
    CallLog log;
    FakePrinter printer(log, {});
    const LabelBarcodes symbols = GlyphBarcodes({"1001", "1002", "1003", "1004"});
    const LabelPlan plan = PlanLabels(known_labels::Avery5160(), symbols, Request(2), 300);
    // 0.25 mm does not fit 1 inch of label less its margins: 22.225 mm for 100 rows, so
    // 0.22225 mm, 2 dots at 300 dpi.
    ASSERT_EQ(plan.fit.xdimDots, 2);

    RecordingPrompts prompts;
    EXPECT_TRUE(PrintLabelPages(printer, symbols, plan, ReportTo(prompts), nullptr));
    EXPECT_THAT(log, ElementsAreArray(CallLog{
                         "QueryDefaultPrinter", "CanStretch", "StartDoc Orvane 1.2", "StartPage",
                         "SetBkModeTransparent", "StretchImage", "StretchImage", "StretchImage",
                         "StretchImage", "EndPage", "EndDoc"}));
    ASSERT_EQ(printer.stretched.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const FakePrinter::Stretch& drawn = printer.stretched[i];
        // 6 characters of 24 x 100 pixels, each pixel 2 x 2 dots.
        EXPECT_EQ(drawn.width, 6 * kCellWidth * 2);
        EXPECT_EQ(drawn.height, kGlyphHeight * 2);
        // The image holds the glyphs; their quiet zones, 10 pixels of 2 dots, lie beside it.
        const DotCorner corner =
            Avery5160CentredCorner(2 + i, drawn.width + 2 * kQuietBars * 2, drawn.height);
        EXPECT_EQ(drawn.x, corner.x + kQuietBars * 2) << "label " << 2 + i;
        EXPECT_EQ(drawn.y, corner.y) << "label " << 2 + i;
        // One image pixel a dot: the composed rows, each pixel 2 x 2.
        EXPECT_EQ(drawn.info, DotImageInfo(drawn.width, drawn.height));
        CCode39Symbol glyphs;
        glyphs.SetAsterisks(true);
        glyphs.SetText(("100" + std::to_string(i + 1)).c_str());
        EXPECT_EQ(drawn.bits, Scaled(glyphs, 2));
    }
}

TEST(PrintLabelPagesTest, ASheetPerPageInOneJob) {
    CallLog log;
    FakePrinter printer(log, {});
    const LabelBarcodes symbols = GlyphBarcodes({"1", "2"});
    const LabelPlan plan = PlanLabels(known_labels::Avery5160(), symbols, Request(29), 300);
    RecordingPrompts prompts;
    EXPECT_TRUE(PrintLabelPages(printer, symbols, plan, ReportTo(prompts), nullptr));
    EXPECT_THAT(log, ElementsAreArray(CallLog{
                         "QueryDefaultPrinter", "CanStretch", "StartDoc Orvane 1.2", "StartPage",
                         "SetBkModeTransparent", "StretchImage", "EndPage", "StartPage",
                         "SetBkModeTransparent", "StretchImage", "EndPage", "EndDoc"}));
}

TEST(PrintLabelPagesTest, AFailureAbortsTheJob) {
    // Two sheets: the last label of the first, the first of the next.
    const LabelBarcodes symbols = GlyphBarcodes({"1", "2"});
    const LabelPlan plan = PlanLabels(known_labels::Avery5160(), symbols, Request(29), 300);
    struct Case {
        const char* name;
        std::function<void(FakePrinter::Script&)> script;
        const char* last; // the call after which the job is aborted
    };
    const Case cases[] = {
        {"page", [](FakePrinter::Script& s) { s.startPage = -1; }, "StartPage"},
        {"drawing", [](FakePrinter::Script& s) { s.stretch = false; }, "StretchImage"},
        {"page end", [](FakePrinter::Script& s) { s.endPage = false; }, "EndPage"},
    };
    for (const Case& c : cases) {
        CallLog log;
        FakePrinter::Script script;
        c.script(script);
        FakePrinter printer(log, script);
        RecordingPrompts prompts(log);
        EXPECT_FALSE(PrintLabelPages(printer, symbols, plan, ReportTo(prompts), nullptr)) << c.name;
        ASSERT_GE(log.size(), 3u);
        EXPECT_EQ(log[log.size() - 3], c.last) << c.name;
        EXPECT_EQ(log[log.size() - 2], "ShowMessage") << c.name;
        EXPECT_EQ(log.back(), "AbortDoc") << c.name;
    }
}

// Row `y` (from the top) of a stretched 1-bit image, as 1s (dark) and 0s.
std::string DotRow(const FakePrinter::Stretch& drawn, int y) {
    const auto stride = static_cast<std::size_t>((drawn.info.width + 31) / 32 * 4);
    const std::uint8_t* row = drawn.bits.data() + (drawn.info.height - 1 - y) * stride;
    std::string dots;
    for (int x = 0; x < drawn.info.width; ++x) {
        dots.push_back((row[x / 8] >> (7 - x % 8) & 1) == 0 ? '1' : '0');
    }
    return dots;
}

// A page per code at the origin, one pixel a dot: the narrow bar 21.3/192 mm in whole dots
// (1 at 300 dpi, 3 at 600), the wide 3 of them; bars 6.35 mm high (75 dots at 300 dpi), the
// line below them.
TEST(PrintStandardPagesTest, APagePerCodeInWholeDots) {
    for (const int dpi : {300, 600}) {
        SCOPED_TRACE(std::to_string(dpi) + " dpi");
        CallLog log;
        FakePrinter printer(log, {.dpiX = dpi, .dpiY = dpi});
        RecordingPrompts prompts;
        RecordingRasterizer text;
        const std::vector<StandardSymbol> symbols = StandardSymbols({"A", "IT-00042"});
        EXPECT_TRUE(PrintStandardPages(symbols, {}, printer, &text, ReportTo(prompts)));
        EXPECT_THAT(prompts.messages, IsEmpty());
        ASSERT_EQ(printer.stretched.size(), 2u);
        const int narrow = dpi == 300 ? 1 : 3;
        const int bars = dpi == 300 ? 75 : 150;
        for (std::size_t i = 0; i < symbols.size(); ++i) {
            const FakePrinter::Stretch& page = printer.stretched[i];
            const std::string row =
                ModuleRow(LayStandardBars(symbols[i].Characters(), {1.0 * narrow, 3.0 * narrow}));
            EXPECT_EQ(page.x, 0);
            EXPECT_EQ(page.y, 0);
            EXPECT_EQ(page.width, static_cast<int>(row.size()));
            EXPECT_EQ(page.height, bars + 12 * narrow);
            EXPECT_EQ(page.info, DotImageInfo(page.width, page.height));
            EXPECT_EQ(DotRow(page, 0), row);
            EXPECT_EQ(DotRow(page, bars - 1), row);
            EXPECT_EQ(DotRow(page, bars).find('1'), std::string::npos);
            ASSERT_EQ(text.runs.size(), symbols.size());
            EXPECT_EQ(text.runs[i], (TextRun{symbols[i].Text(), row.size() / 2.0,
                                             bars + 9.0 * narrow, 10.0 * narrow}));
        }
    }
}

// Labels of the standard symbol: one image a label, its bars and line in the plan's dots.
TEST(PrintLabelPagesTest, TheStandardSymbolAsOneImageALabel) {
    CallLog log;
    FakePrinter printer(log, {});
    RecordingRasterizer text;
    const LabelBarcodes barcodes = StandardBarcodes({"IT-00042", "A-03-17"});
    const LabelPlan plan = PlanLabels(known_labels::Avery5160(), barcodes, {}, 300);
    RecordingPrompts prompts;
    EXPECT_TRUE(PrintLabelPages(printer, barcodes, plan, ReportTo(prompts), &text));
    ASSERT_EQ(printer.stretched.size(), 2u);
    ASSERT_EQ(text.runs.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const FakePrinter::Stretch& drawn = printer.stretched[i];
        const std::string row = ModuleRow(LayStandardBars(
            barcodes.Symbol(i).characters, {1.0 * plan.fit.xdimDots, 3.0 * plan.fit.xdimDots}));
        EXPECT_EQ(drawn.width, static_cast<int>(row.size()));
        EXPECT_EQ(drawn.height, plan.fit.barHeightDots + 12 * plan.fit.xdimDots);
        EXPECT_EQ(DotRow(drawn, 0), row);
        // The image holds the bars and the line; the quiet zones lie beside it.
        const int quietZone = kQuietBars * plan.fit.xdimDots;
        const DotCorner corner = Avery5160CentredCorner(
            static_cast<int>(i), drawn.width + 2.0 * quietZone, drawn.height);
        EXPECT_EQ(drawn.x, corner.x + quietZone) << "label " << i;
        EXPECT_EQ(drawn.y, corner.y) << "label " << i;
        EXPECT_EQ(text.runs[i].text, i == 0 ? "*IT-00042*" : "*A-03-17*");
    }
}

} // namespace
