// The standard symbol drawn before any format: its bars, their height and its
// human-readable line, in narrow bars and at whole pixels.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "barcode/StandardSymbol.h"
#include "output/images/StandardDrawing.h"
#include "tests/support/ModuleRow.h"

namespace {

StandardSymbol Encoded(const std::string& code, const StandardOptions& options = {}) {
    StandardEncoding encoding = EncodeStandard(code, options);
    EXPECT_TRUE(encoding.symbol) << encoding.refusal;
    return *encoding.symbol;
}

// The drawing's bars as a row of modules across its whole width.
std::string Row(const VectorBarcode& drawing) {
    SymbolBars bars;
    bars.width = drawing.width;
    for (const BarRect& bar : drawing.bars) {
        bars.bars.push_back({bar.x, bar.width});
    }
    return ModuleRow(bars);
}

struct HeightCase {
    const char* name;
    double barsWidth;
    double unitMm;
    std::optional<double> heightMm;
    double expected; // in units
};

// 15 % of the width, at least 6.35 mm, or the height asked for.
const HeightCase kHeights[] = {
    {"ShareOfAWideSymbol", 1000, 0.25, {}, 150},
    {"AtLeast6.35mm", 100, 0.25, {}, 25.4},           // 15 would be 3.75 mm
    {"AtLeast6.35mmInDots", 200, 25.4 / 300, {}, 75}, // 6.35 mm is 75 dots at 300 dpi
    {"AskedFor", 1000, 0.25, 10, 40},
    {"AskedForLowerThan6.35mm", 100, 0.5, 2, 4},
};

TEST(StandardBarHeight, ShareOfTheWidthAtLeastTheLeastOrAsAskedFor) {
    for (const HeightCase& c : kHeights) {
        StandardLook look;
        look.heightMm = c.heightMm;
        EXPECT_DOUBLE_EQ(StandardBarHeight(c.barsWidth, c.unitMm, look), c.expected) << c.name;
    }
}

// "*A*" at 1:3 in narrow bars: three characters of 16, less the last gap, between quiet
// zones; its line centred below the bars, its baseline 9 narrow bars under them, 10 high.
TEST(DrawStandardSymbol, InNarrowBars) {
    const StandardSymbol symbol = Encoded("A");
    const VectorBarcode drawing =
        DrawStandardSymbol(symbol.Characters(), symbol.Text(), {1, 3}, 30, 10);
    EXPECT_EQ(drawing.width, 10 + 47 + 10);
    EXPECT_EQ(drawing.height, 30 + 12);
    ASSERT_EQ(drawing.bars.size(), 15u);
    for (const BarRect& bar : drawing.bars) {
        EXPECT_EQ(bar.y, 0);
        EXPECT_EQ(bar.height, 30);
    }
    // ISO/IEC 16388 Table 1: "*" bars 00110 spaces 1000, "A" bars 10001 spaces 0010.
    EXPECT_EQ(Row(drawing), std::string(10, '0') +
                                "100010111011101"
                                "0"
                                "111010100010111"
                                "0"
                                "100010111011101" +
                                std::string(10, '0'));
    ASSERT_EQ(drawing.texts.size(), 1u);
    EXPECT_EQ(drawing.texts[0], (TextRun{"*A*", 33.5, 39, 10}));
}

// At whole pixels every edge, the line's baseline and its size are whole: here 2 pixels a
// narrow bar at 2.5, the wide elements 5.
TEST(DrawStandardSymbol, AtWholePixels) {
    const StandardSymbol symbol = Encoded("IT-42", {.checkCharacter = true});
    const ElementWidths widths = WholeElementWidths(2, 2.5);
    const VectorBarcode drawing =
        DrawStandardSymbol(symbol.Characters(), symbol.Text(), widths, 60, 20);
    EXPECT_EQ(drawing.width, 40 + StandardSymbolWidth(symbol.Characters().size(), widths));
    EXPECT_EQ(drawing.height, 60 + 24);
    for (const BarRect& bar : drawing.bars) {
        EXPECT_EQ(bar.x, static_cast<int>(bar.x));
        EXPECT_TRUE(bar.width == 2 || bar.width == 5) << bar.width;
    }
    ASSERT_EQ(drawing.texts.size(), 1u);
    EXPECT_EQ(drawing.texts[0].text, symbol.Text());
    EXPECT_EQ(drawing.texts[0].baseline, 60 + 18);
    EXPECT_EQ(drawing.texts[0].size, 20);
}

TEST(DrawStandardSymbol, WithoutTextOnlyTheBars) {
    const VectorBarcode drawing = DrawStandardSymbol(Encoded("A").Characters(), "", {1, 2}, 25, 0);
    EXPECT_EQ(drawing.height, 25);
    EXPECT_EQ(drawing.width, 3 * 13 - 1);
    EXPECT_TRUE(drawing.texts.empty());
    EXPECT_EQ(drawing.bars.size(), 15u);
}

} // namespace
