// The standard symbol on a label: its narrow bar, the height its bars take, the refusals
// when it cannot fit, and what each label holds (and what a label of glyphs holds).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "barcode/CCode39Symbol.h"
#include "barcode/ComposeMonoBits.h"
#include "barcode/Geometry.h"
#include "barcode/MonoBits.h"
#include "output/images/Units.h"
#include "output/images/VectorBarcode.h"
#include "output/labels/LabelBarcodes.h"
#include "output/labels/LabelContent.h"
#include "output/labels/LabelError.h"
#include "output/labels/LabelMedia.h"
#include "output/labels/LabelSymbolFit.h"
#include "tests/support/KnownLabelProducts.h"
#include "tests/support/RunBarcodes.h"
#include "tests/support/StandardSymbols.h"

namespace {

using namespace known_labels;
using ::testing::HasSubstr;

// "*IT-00042*" at 1:3 with the labels' quiet zone: 10 characters of 16 narrow bars less
// the last gap, and 2 x 10: 179 narrow bars wide.
constexpr std::size_t kTen = 10;

LabelSymbolSize Barcode(std::size_t characters, std::optional<double> heightMm = {},
                        bool text = true) {
    LabelSymbolSize barcode;
    barcode.style = SymbolStyle::Standard;
    barcode.characters = characters;
    barcode.look.heightMm = heightMm;
    barcode.look.text = text;
    return barcode;
}

struct FitCase {
    const char* name;
    std::function<LabelProduct()> product;
    LabelSymbolSize barcode;
    std::optional<double> xdim;
    std::optional<int> dpi;
    double expectedXdim;   // mm
    int expectedDots;      // 0 without a resolution
    double expectedBars;   // mm
    long expectedBarsDots; // 0 without a resolution
};

const FitCase kFits[] = {
    // Avery 5160 less its margins: 63.5 x 22.225 mm. 0.25 mm fits (179 x 0.25 = 44.75 mm);
    // the bars take what the line (12 x 0.25 mm) leaves.
    {"Avery5160", Avery5160, Barcode(kTen), {}, {}, 0.25, 0, 22.225 - 3, 0},
    // 0.25 mm is 1.998 dots at 203 dpi: 2 dots, 358 dots wide; 24 dots of line leave
    // 22.225 mm - 3.003 mm, 153.6 dots: 153.
    {"Avery5160At203", Avery5160, Barcode(kTen), {}, 203, 2 * 25.4 / 203, 2, 153 * 25.4 / 203, 153},
    // 2.95 dots at 300 dpi: 3; 36 dots of line leave 226.5 dots: 226.
    {"Avery5160At300", Avery5160, Barcode(kTen), {}, 300, 3 * 25.4 / 300, 3, 226 * 25.4 / 300, 226},
    {"Avery5160GivenXdim", Avery5160, Barcode(kTen), 0.3, {}, 0.3, 0, 22.225 - 3.6, 0},
    // 80 characters and start and stop: 82 x 16 - 1 + 20 = 1331 narrow bars across 63.5 mm.
    {"Avery5160LongCode",
     Avery5160,
     Barcode(82),
     {},
     {},
     63.5 / 1331,
     0,
     22.225 - 12 * 63.5 / 1331,
     0},
    // 60 x 10 mm less 1 mm margins: 58 x 8 mm; "*A*" 67 narrow bars. The height decides:
    // 6.35 mm of bars and 12 narrow bars of line in 8 mm: 0.1375 mm.
    {"HeightDecides",
     [] { return MediaLabelProduct("60x10mm"); },
     Barcode(3),
     {},
     {},
     0.1375,
     0,
     6.35,
     0},
    // Without the line the bars take all 8 mm, at 0.25 mm.
    {"HeightWithoutText",
     [] { return MediaLabelProduct("60x10mm"); },
     Barcode(3, {}, false),
     {},
     {},
     0.25,
     0,
     8,
     0},
    // Bars of 5 mm asked for leave 3 mm for the line: 0.25 mm.
    {"HeightAskedFor",
     [] { return MediaLabelProduct("60x10mm"); },
     Barcode(3, 5.0),
     {},
     {},
     0.25,
     0,
     5,
     0},
    // At 203 dpi the asked 5 mm are the nearest whole dots, 40 (4.9975 mm); with the line of
    // 2-dot bars, 24 dots, that is 64 dots, 8.008 mm: more than 8 mm, so 1 dot.
    {"HeightAskedForAt203",
     [] { return MediaLabelProduct("60x10mm"); },
     Barcode(3, 5.0),
     {},
     203,
     25.4 / 203,
     1,
     40 * 25.4 / 203,
     40},
};

void PrintTo(const FitCase& c, std::ostream* out) { *out << c.name; }

class FitStandardTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitStandardTest, NarrowBarAndBars) {
    const FitCase& c = GetParam();
    const BarcodeFit fit = FitLabelSymbol(c.product(), c.barcode, c.xdim, c.dpi);
    EXPECT_NEAR(fit.xdim, c.expectedXdim, 1e-9);
    EXPECT_EQ(fit.xdimDots, c.expectedDots);
    EXPECT_NEAR(fit.barHeight, c.expectedBars, 1e-9);
    EXPECT_EQ(fit.barHeightDots, c.expectedBarsDots);
    const double text = c.barcode.look.text ? 12 * fit.xdim : 0;
    EXPECT_NEAR(fit.height, fit.barHeight + text, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Labels, FitStandardTest, ::testing::ValuesIn(kFits),
                         [](const auto& info) { return std::string(info.param.name); });

// A round label: the barcode's corners on the circle inside the margin, 34.925 mm across,
// its bars the least, 6.35 mm.
TEST(FitStandardTest, RoundLabelCornersOnTheCircle) {
    const BarcodeFit fit = FitLabelSymbol(Avery3274_2(), Barcode(kTen));
    EXPECT_LT(fit.xdim, 0.25);
    EXPECT_NEAR(fit.barHeight, 6.35, 1e-9);
    EXPECT_NEAR(std::hypot(fit.width, fit.height), 34.925, 1e-9);
    EXPECT_NEAR(fit.width, 179 * fit.xdim, 1e-9);
}

// The widest narrow bar the fit names is taken as given, and a thousandth more is not, in
// both styles, on rectangular and round labels, with bars of the least height or a given.
TEST(FitStandardTest, TheLargestXdimFitsExactlyInBothStyles) {
    LabelSymbolSize glyphs;
    glyphs.characters = kTen;
    for (const LabelSymbolSize& symbol :
         {Barcode(kTen), Barcode(kTen, 6.0), Barcode(3, {}, false), glyphs}) {
        for (const LabelProduct& product :
             {Avery5160(), Avery3274_2(), Dymo11352(), MediaLabelProduct("60x10mm")}) {
            SCOPED_TRACE(product.Name() + (symbol.style == SymbolStyle::Glyphs ? " glyphs" : ""));
            const double largest = LargestLabelXdim(product, symbol);
            ASSERT_GT(largest, 0);
            EXPECT_NO_THROW(FitLabelSymbol(product, symbol, largest));
            EXPECT_TRUE(LabelSymbolFits(product, symbol, largest));
            EXPECT_THROW(FitLabelSymbol(product, symbol, largest * 1.001), LabelError);
            EXPECT_FALSE(LabelSymbolFits(product, symbol, largest * 1.001));
        }
    }
}

LabelProduct Avery5167() {
    LabelProduct p = Avery5160();
    p.part = "5167";
    p.labelWidth = In(1.75);
    p.labelHeight = In(0.5);
    p.layouts = {{4, 20, In(0.28125), In(0.5), In(2.0625), In(0.5)}};
    return p;
}

// A 12-digit code on Avery 5167 at 300 dpi. Less its margins the label is 41.275 x 9.525
// mm; "*123456789012*" is 243 narrow bars: 0.16986 mm, 2.006 dots: 2, 486 dots, 41.148 mm;
// 24 dots of line leave 88.5 dots of bars: 88. The glyphs' 356 narrow bars get 1 dot.
TEST(FitStandardTest, TwelveDigitsOnAvery5167) {
    const BarcodeFit fit = FitLabelSymbol(Avery5167(), Barcode(14), {}, 300);
    EXPECT_EQ(fit.xdimDots, 2);
    EXPECT_EQ(fit.barHeightDots, 88);
    LabelSymbolSize glyphs;
    glyphs.characters = 14;
    EXPECT_EQ(FitLabelSymbol(Avery5167(), glyphs, {}, 300).xdimDots, 1);
}

struct RefusalCase {
    const char* name;
    std::function<LabelProduct()> product;
    LabelSymbolSize barcode;
    std::optional<double> xdim;
    std::optional<int> dpi;
    std::vector<std::string> fragments;
};

const RefusalCase kRefusals[] = {
    {"GivenXdimTooWide",
     Avery5160,
     Barcode(kTen),
     0.5,
     {},
     {"the barcode (179 narrow bars wide with its quiet zones, its bars at least 6.35 mm high, "
      "its text 12 narrow bars below them) does not fit on Avery 5160 (66.68 x 25.4 mm, 1.59 mm "
      "margin): at xdim 0.5 mm it needs ",
      "; the largest xdim that fits is 0.354 mm"}},
    {"GivenXdimTooWideAt300",
     Avery5160,
     Barcode(kTen),
     0.5,
     300,
     {"at xdim 0.508 mm (6 dots at 300 dpi)",
      "; the largest xdim that fits is 0.338 mm (4 dots at 300 dpi)"}},
    {"LessThanOneDot",
     Avery5160,
     Barcode(82),
     {},
     203,
     {"at xdim 0.125 mm (1 dot at 203 dpi)", "less than one dot at 203 dpi"}},
    {"LabelTooLow",
     [] { return MediaLabelProduct("30x6mm"); },
     Barcode(3),
     {},
     {},
     {"does not fit on 30x6mm (30 x 6 mm, 1 mm margin)",
      "its bars need 6.35 mm of height and the label leaves 4 mm"}},
    {"HeightAskedForTooHigh",
     [] { return MediaLabelProduct("60x10mm"); },
     Barcode(3, 9.0),
     {},
     {},
     {"its bars 9 mm high", "its bars need 9 mm of height and the label leaves 8 mm"}},
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class FitStandardRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(FitStandardRefusalTest, NamesTheLabelTheSizesAndTheLargestXdim) {
    const RefusalCase& c = GetParam();
    try {
        FitLabelSymbol(c.product(), c.barcode, c.xdim, c.dpi);
        ADD_FAILURE() << "no refusal";
    } catch (const LabelError& error) {
        for (const std::string& fragment : c.fragments) {
            EXPECT_THAT(error.what(), HasSubstr(fragment));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Labels, FitStandardRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// The largest xdim a refusal names is one that fits.
TEST(FitStandardRefusalTest, TheLargestXdimNamedFits) {
    for (const std::optional<int> dpi : {std::optional<int>(), std::optional<int>(300)}) {
        std::string message;
        try {
            FitLabelSymbol(Avery5160(), Barcode(kTen), 0.5, dpi);
        } catch (const LabelError& error) {
            message = error.what();
        }
        std::smatch named;
        ASSERT_TRUE(std::regex_search(message, named, std::regex("fits is ([0-9.]+) mm")))
            << message;
        EXPECT_NO_THROW(FitLabelSymbol(Avery5160(), Barcode(kTen), std::stod(named[1]), dpi))
            << message;
    }
}

// A code that does not fit names the longest that does, in characters: at 0.5 mm, 127
// narrow bars of Avery 5160 hold 6 symbol characters, start and stop (and a check
// character) among them.
TEST(PlanStandardLabelsTest, ARefusalNamesTheLongestCodeThatFits) {
    LabelRequest request;
    request.xdim = 0.5;
    for (const bool check : {false, true}) {
        const StandardOptions options{.checkCharacter = check};
        const LabelBarcodes barcodes = StandardBarcodes({"IT-00042"}, options);
        try {
            PlanLabels(Avery5160(), barcodes, request);
            ADD_FAILURE() << "no refusal";
        } catch (const LabelError& error) {
            EXPECT_THAT(error.what(), HasSubstr(std::string("; the longest code that fits at 0.5 "
                                                            "mm has ") +
                                                (check ? "3" : "4") + " characters"));
        }
    }
}

// What a label holds: the barcode centred on it, inside its margin, its line centred below
// its bars; on a printer's dots every edge and the baseline whole, the bars' height the
// plan's dots.
TEST(LayLabelTest, TheStandardSymbolCentredOnItsLabel) {
    const LabelBarcodes barcodes = StandardBarcodes({"IT-00042", "A"});
    for (const std::optional<int> dpi : {std::optional<int>(), std::optional<int>(203)}) {
        SCOPED_TRACE(dpi ? "203 dpi" : "mm");
        const LabelPlan plan = PlanLabels(Avery5160(), barcodes, {}, dpi);
        const double unit = dpi ? DotsToMm(1, *dpi) : 1; // mm per unit of the content
        for (const PlacedLabel& label : plan.labels.Sheet(0)) {
            const LabelSymbol symbol = barcodes.Symbol(label.code);
            const LabelContent content = LayLabel(plan, symbol, label);
            ASSERT_EQ(content.bars.size(), 5 * symbol.characters.size());
            EXPECT_EQ(content.characterBars, std::vector<std::size_t>(symbol.characters.size(), 5));
            ASSERT_EQ(content.texts.size(), 1u);
            const double left = content.bars.front().x * unit;
            const double right = (content.bars.back().x + content.bars.back().width) * unit;
            const double top = content.bars.front().y * unit;
            const double bottom = (content.bars.front().y + content.bars.front().height) * unit;
            const LabelRect& rect = label.rect;
            EXPECT_NEAR((left + right) / 2, rect.x + rect.width / 2, unit);
            EXPECT_GT(left, rect.x + 1.5875 + 10 * plan.fit.xdim - unit) << "quiet zone";
            EXPECT_GE(top, rect.y + 1.5875 - unit) << "inside the margin";
            const TextRun& line = content.texts[0];
            EXPECT_EQ(line.text, label.code == 0 ? "*IT-00042*" : "*A*");
            EXPECT_NEAR(line.centreX * unit, rect.x + rect.width / 2, unit);
            EXPECT_NEAR(line.baseline * unit, bottom + 9 * plan.fit.xdim, 1e-9);
            EXPECT_NEAR(line.size * unit, 10 * plan.fit.xdim, 1e-9);
            EXPECT_LE(line.baseline * unit + 3 * plan.fit.xdim,
                      rect.y + rect.height - 1.5875 + unit);
            if (dpi) {
                for (const BarRect& bar : content.bars) {
                    EXPECT_EQ(bar.x, std::round(bar.x));
                    EXPECT_EQ(bar.height, plan.fit.barHeightDots);
                }
                EXPECT_EQ(line.baseline, std::round(line.baseline));
                EXPECT_EQ(content.box.x, content.bars.front().x);
                EXPECT_EQ(content.box.width, content.bars.back().x + content.bars.back().width -
                                                 content.bars.front().x);
            }
        }
    }
}

// The glyphs in millimetres come cell by cell: each character's rectangles inside its own
// cell, the same shape wherever the character recurs, and all of them together exactly
// the pixels of the whole symbol.
TEST(LayLabelTest, GlyphsInMillimetresCellByCell) {
    const LabelBarcodes barcodes = GlyphBarcodes({"0123456789", "88"});
    const LabelPlan plan = PlanLabels(Avery5160(), barcodes, {});
    std::map<char, std::vector<BarRect>> shapes; // each character's rectangles in its cell
    for (const PlacedLabel& label : plan.labels.Sheet(0)) {
        CCode39Symbol symbol;
        symbol.SetAsterisks(true);
        symbol.SetText(label.code == 0 ? "0123456789" : "88");
        const LabelContent content = LayLabel(plan, barcodes.Symbol(label.code), label);
        ASSERT_EQ(content.characterBars.size(), static_cast<std::size_t>(symbol.Length()));
        const double unit = content.box.height / kGlyphHeight; // mm per glyph pixel
        std::set<std::pair<long, long>> drawn;                 // the glyph pixels covered
        std::size_t first = 0;
        for (int i = 0; i < symbol.Length(); ++i) {
            const double cellLeft = content.box.x + i * kCellWidth * unit;
            std::vector<BarRect> shape;
            for (std::size_t k = first; k < first + content.characterBars[i]; ++k) {
                const BarRect& bar = content.bars[k];
                const long x = std::lround((bar.x - cellLeft) / unit);
                const long y = std::lround((bar.y - content.box.y) / unit);
                const long width = std::lround(bar.width / unit);
                const long height = std::lround(bar.height / unit);
                EXPECT_GE(x, 0);
                EXPECT_LE(x + width, kCellWidth);
                shape.push_back({static_cast<double>(x), static_cast<double>(y),
                                 static_cast<double>(width), static_cast<double>(height)});
                for (long row = y; row < y + height; ++row) {
                    for (long column = x; column < x + width; ++column) {
                        EXPECT_TRUE(drawn.emplace(i * kCellWidth + column, row).second)
                            << "a pixel drawn twice";
                    }
                }
            }
            first += content.characterBars[i];
            const auto [known, isNew] = shapes.emplace(symbol.Text()[i], shape);
            EXPECT_EQ(known->second, shape) << "character " << symbol.Text()[i];
        }
        EXPECT_EQ(first, content.bars.size());

        MonoBits bits;
        ASSERT_TRUE(bits.Allocate(symbol.Length()));
        ComposeMonoBits(symbol, bits);
        std::set<std::pair<long, long>> whole;
        for (const BarRect& bar : MergedBarRects(bits)) {
            for (long row = std::lround(bar.y); row < std::lround(bar.y + bar.height); ++row) {
                for (long column = std::lround(bar.x); column < std::lround(bar.x + bar.width);
                     ++column) {
                    whole.emplace(column, row);
                }
            }
        }
        EXPECT_EQ(drawn, whole);
        EXPECT_FALSE(whole.empty());
    }
    EXPECT_EQ(shapes.size(), 11u); // the ten digits and the asterisk
}

} // namespace
