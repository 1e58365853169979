// The pages orvane-cli prints, in a printer's dots: a page per code as the Print command
// prints it (orvane-cli -p), and pages of labels, each label one image of its box.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "barcode/CCode39Symbol.h"
#include "barcode/ComposeMonoBits.h"
#include "barcode/Geometry.h"
#include "barcode/MonoBits.h"
#include "barcode/StandardSymbol.h"
#include "output/commands/PrintBarcode.h"
#include "output/commands/PrintPages.h"
#include "output/images/BarcodeImage.h"
#include "output/images/RasterDrawing.h"
#include "output/images/StandardDrawing.h"
#include "output/labels/LabelBarcodes.h"
#include "output/labels/LabelContent.h"
#include "output/labels/LabelError.h"
#include "output/labels/LabelPageLayout.h"
#include "output/labels/LabelPages.h"
#include "output/labels/LabelSymbolFit.h"
#include "tests/support/KnownLabelProducts.h"
#include "tests/support/ModuleRow.h"
#include "tests/support/RecordingRasterizer.h"
#include "tests/support/RunBarcodes.h"
#include "tests/support/StandardSymbols.h"

namespace {

using ::testing::IsEmpty;

std::vector<CCode39Symbol> Symbols(std::initializer_list<const char*> codes) {
    std::vector<CCode39Symbol> symbols(codes.size());
    auto code = codes.begin();
    for (CCode39Symbol& symbol : symbols) {
        symbol.SetAsterisks(true);
        symbol.SetText(*code++);
    }
    return symbols;
}

// The composed rows with each pixel `scale` x `scale` dots.
std::vector<std::uint8_t> Scaled(const CCode39Symbol& symbol, int scale) {
    MonoBits bits;
    EXPECT_TRUE(bits.Allocate(symbol.Length()));
    ComposeMonoBits(symbol, bits);
    const BarcodeImage image(bits, {scale, 0});
    return {image.Bits(), image.Bits() + image.Size()};
}

// What a printer's dots of a label hold: the 1-bit image of its box, bottom-up rows, 0 dark,
// as the printer's sinks draw it.
struct Drawn {
    long x = 0;
    long y = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bits;
};

Drawn Draw(const LabelContent& content, TextRasterizer* text) {
    Drawn drawn;
    drawn.x = std::lround(content.box.x);
    drawn.y = std::lround(content.box.y);
    drawn.width = static_cast<int>(std::lround(content.box.width));
    drawn.height = static_cast<int>(std::lround(content.box.height));
    BarcodeImage image(drawn.width, drawn.height);
    RasterizeDrawing(content, static_cast<double>(drawn.x), static_cast<double>(drawn.y), image,
                     text);
    drawn.bits.assign(image.Bits(), image.Bits() + image.Size());
    return drawn;
}

// The labels of every sheet of the plan, as the printer's sinks are handed them.
std::vector<Drawn> DrawnLabels(const LabelPlan& plan, const LabelBarcodes& barcodes,
                               TextRasterizer* text, std::size_t sheet = 0) {
    std::vector<Drawn> drawn;
    for (const LabelContent& content : LayLabelPage(plan, barcodes, sheet).labels) {
        drawn.push_back(Draw(content, text));
    }
    return drawn;
}

LabelRequest Request(std::size_t skip, std::size_t copies = 1,
                     std::optional<double> xdim = std::nullopt) {
    LabelRequest request;
    request.skip = skip;
    request.copies = copies;
    request.xdim = xdim;
    return request;
}

// The Print command's size, 21.3/192 mm a pixel, in whole dots of the printer: at least
// one, else the nearest number (1.31 dots at 300 dpi, 2.62 at 600, 0.89 at 203).
TEST(CodePagesTest, WholeDotSizes) {
    EXPECT_EQ(WholeDotPrintSize(8, 300, 300), (PrintSize{192, 100}));
    EXPECT_EQ(WholeDotPrintSize(8, 600, 300), (PrintSize{576, 100}));
    EXPECT_EQ(WholeDotPrintSize(20, 203, 203), (PrintSize{480, 100}));
    EXPECT_EQ(WholeDotPrintSize(1, 72, 1200), (PrintSize{24, 500}));
}

// Each page is the one the Print command prints, its pixels in whole dots: the composed
// rows at the origin, each pixel 3 x 3 dots at 600 dpi; a page of the printer's paper.
TEST(CodePagesTest, EachPageAsThePrintCommandPrintsIt) {
    const std::vector<CCode39Symbol> symbols = Symbols({"1", "123456789012345678"});
    for (const CCode39Symbol& symbol : symbols) {
        const LabelPage page = GlyphCodePage(symbol, 101.6, 152.4, 600);
        EXPECT_EQ(page.dpi, 600);
        EXPECT_DOUBLE_EQ(page.widthMm, 101.6);
        EXPECT_DOUBLE_EQ(page.heightMm, 152.4);
        ASSERT_EQ(page.labels.size(), 1u);
        const Drawn drawn = Draw(page.labels.front(), nullptr);
        const PrintSize size = WholeDotPrintSize(symbol.Length(), 600, 600);
        EXPECT_EQ(drawn.x, 0);
        EXPECT_EQ(drawn.y, 0);
        EXPECT_EQ(drawn.width, size.width);
        EXPECT_EQ(drawn.height, size.height);
        EXPECT_EQ(drawn.bits, Scaled(symbol, 3));
    }
    // A symbol without characters has nothing to print.
    EXPECT_THAT(GlyphCodePage(CCode39Symbol(), 50, 25, 203).labels, IsEmpty());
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

TEST(LabelDotsTest, EachBarcodeCentredOnItsLabelInWholeDots) {
    const LabelBarcodes symbols = GlyphBarcodes({"1001", "1002", "1003", "1004"});
    const LabelPlan plan = PlanLabels(known_labels::Avery5160(), symbols, Request(2), 300);
    // 0.25 mm does not fit 1 inch of label less its margins: 22.225 mm for 100 rows, so
    // 0.22225 mm, 2 dots at 300 dpi.
    ASSERT_EQ(plan.fit.xdimDots, 2);

    const std::vector<Drawn> labels = DrawnLabels(plan, symbols, nullptr);
    ASSERT_EQ(labels.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const Drawn& drawn = labels[i];
        // 6 characters of 24 x 100 pixels, each pixel 2 x 2 dots.
        EXPECT_EQ(drawn.width, 6 * kCellWidth * 2);
        EXPECT_EQ(drawn.height, kGlyphHeight * 2);
        // The image holds the glyphs; their quiet zones, 10 pixels of 2 dots, lie beside it.
        const DotCorner corner =
            Avery5160CentredCorner(2 + i, drawn.width + 2 * kQuietBars * 2, drawn.height);
        EXPECT_EQ(drawn.x, corner.x + kQuietBars * 2) << "label " << 2 + i;
        EXPECT_EQ(drawn.y, corner.y) << "label " << 2 + i;
        // One image pixel a dot: the composed rows, each pixel 2 x 2.
        CCode39Symbol glyphs;
        glyphs.SetAsterisks(true);
        glyphs.SetText(("100" + std::to_string(i + 1)).c_str());
        EXPECT_EQ(drawn.bits, Scaled(glyphs, 2));
    }
}

TEST(LabelDotsTest, ASheetPerPage) {
    const LabelBarcodes symbols = GlyphBarcodes({"1", "2"});
    const LabelPlan plan = PlanLabels(known_labels::Avery5160(), symbols, Request(29), 300);
    ASSERT_EQ(plan.labels.SheetCount(), 2u);
    EXPECT_EQ(DrawnLabels(plan, symbols, nullptr, 0).size(), 1u);
    EXPECT_EQ(DrawnLabels(plan, symbols, nullptr, 1).size(), 1u);
}

// Row `y` (from the top) of a label's 1-bit image, as 1s (dark) and 0s.
std::string DotRow(const Drawn& drawn, int y) {
    const auto stride = static_cast<std::size_t>((drawn.width + 31) / 32 * 4);
    const std::uint8_t* row = drawn.bits.data() + (drawn.height - 1 - y) * stride;
    std::string dots;
    for (int x = 0; x < drawn.width; ++x) {
        dots.push_back((row[x / 8] >> (7 - x % 8) & 1) == 0 ? '1' : '0');
    }
    return dots;
}

// A page per code at the origin, one pixel a dot: the narrow bar 21.3/192 mm in whole dots
// (1 at 300 dpi, 3 at 600), the wide 3 of them; bars 6.35 mm high (75 dots at 300 dpi), the
// line below them.
TEST(CodePagesTest, APagePerStandardCodeInWholeDots) {
    for (const int dpi : {300, 600}) {
        SCOPED_TRACE(std::to_string(dpi) + " dpi");
        RecordingRasterizer text;
        const std::vector<StandardSymbol> symbols = StandardSymbols({"A", "IT-00042"});
        const int narrow = dpi == 300 ? 1 : 3;
        const int bars = dpi == 300 ? 75 : 150;
        for (std::size_t i = 0; i < symbols.size(); ++i) {
            const LabelPage drawnPage = StandardCodePage(symbols[i], {}, 50, 25, dpi);
            ASSERT_EQ(drawnPage.labels.size(), 1u);
            EXPECT_EQ(drawnPage.dpi, dpi);
            const Drawn page = Draw(drawnPage.labels.front(), &text);
            const std::string row =
                ModuleRow(LayStandardBars(symbols[i].Characters(), {1.0 * narrow, 3.0 * narrow}));
            EXPECT_EQ(page.x, 0);
            EXPECT_EQ(page.y, 0);
            EXPECT_EQ(page.width, static_cast<int>(row.size()));
            EXPECT_EQ(page.height, bars + 12 * narrow);
            EXPECT_EQ(DotRow(page, 0), row);
            EXPECT_EQ(DotRow(page, bars - 1), row);
            EXPECT_EQ(DotRow(page, bars).find('1'), std::string::npos);
            ASSERT_EQ(text.runs.size(), i + 1);
            EXPECT_EQ(text.runs[i], (TextRun{symbols[i].Text(), row.size() / 2.0,
                                             bars + 9.0 * narrow, 10.0 * narrow}));
        }
    }
}

// Labels of the standard symbol: one image a label, its bars and line in the plan's dots.
TEST(LabelDotsTest, TheStandardSymbolAsOneImageALabel) {
    RecordingRasterizer text;
    const LabelBarcodes barcodes = StandardBarcodes({"IT-00042", "A-03-17"});
    const LabelPlan plan = PlanLabels(known_labels::Avery5160(), barcodes, {}, 300);
    const std::vector<Drawn> labels = DrawnLabels(plan, barcodes, &text);
    ASSERT_EQ(labels.size(), 2u);
    ASSERT_EQ(text.runs.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const Drawn& drawn = labels[i];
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
