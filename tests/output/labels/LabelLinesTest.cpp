// Lines of text on labels: each line's size and cut, the room the lines take, where they lie
// beside the barcode, and the barcode's fit in what they leave. Measured in a font of the
// tests' own whose characters are all half an em wide.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "output/images/Units.h"
#include "output/labels/LabelBarcodes.h"
#include "output/labels/LabelContent.h"
#include "output/labels/LabelError.h"
#include "output/labels/LabelMedia.h"
#include "output/labels/LabelPages.h"
#include "output/labels/LabelTexts.h"
#include "tests/support/KnownLabelProducts.h"
#include "tests/support/ProportionalMeasure.h"
#include "tests/support/RunBarcodes.h"
#include "tests/support/StandardSymbols.h"

namespace {

using namespace known_labels;
using ::testing::HasSubstr;

// A block of lines in millimetres: 10 units high at most, 5 at least, 60 wide. A line of
// n characters is n x 0.5 x size wide: 12 characters fit at 10, 24 at 5.
TextBlock Block(double width = 60) {
    TextBlock block;
    block.lines = 1;
    block.size = 10;
    block.minSize = 5;
    block.width = width;
    return block;
}

struct LineCase {
    const char* name;
    std::string text;
    double width;
    std::u32string lacking; // characters the font lacks
    std::string shown;
    double size;
    bool cut;
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

const LineCase kLines[] = {
    {"Fits", "ABCDEFGHIJKL", 60, {}, "ABCDEFGHIJKL", 10, false},
    {"Empty", "", 60, {}, "", 10, false},
    // 16 characters: 80 units at 10; 60 at 7.5.
    {"Shrunk", "ABCDEFGHIJKLMNOP", 60, {}, "ABCDEFGHIJKLMNOP", 7.5, false},
    {"ShrunkToTheLeast", std::string(24, 'x'), 60, {}, std::string(24, 'x'), 5, false},
    // 30 characters are 75 at 5: 23 of them and the ellipsis fill the 60.
    {"Cut", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", 60, {}, "ABCDEFGHIJKLMNOPQRSTUVW\u2026", 5, true},
    // Cut after a blank: the blanks go, the ellipsis follows the last word.
    {"CutAfterBlanks",
     "ABCDEFGHIJKLMNOPQRSTU  VWXYZ0123",
     60,
     {},
     "ABCDEFGHIJKLMNOPQRSTU\u2026",
     5,
     true},
    // Letters written as e and a combining acute accent: a cut keeps each accent with its
    // letter, so it falls before an e: 11 of them and the ellipsis.
    {"CutKeepsAccents",
     [] {
         std::string text;
         for (int i = 0; i < 15; ++i) {
             text += "e\u0301";
         }
         return text;
     }(),
     60,
     {},
     [] {
         std::string text;
         for (int i = 0; i < 11; ++i) {
             text += "e\u0301";
         }
         return text + "\u2026";
     }(),
     5,
     true},
    // A font without the ellipsis character gets three dots.
    {"ThreeDots", std::string(30, 'x'), 60, {U'\u2026'}, std::string(21, 'x') + "...", 5, true},
    {"NotEvenAnEllipsis", "ABCDEFGHIJ", 1, {}, "", 5, true},
    {"OnlyAnEllipsis", "ABCDEFGHIJ", 2.5, {}, "\u2026", 5, true},
};

class FitTextLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(FitTextLineTest, LargestSizeThatFitsThenCut) {
    const LineCase& c = GetParam();
    ProportionalMeasure measure;
    measure.lacking = c.lacking;
    const FittedLine fitted = FitTextLine(c.text, Block(c.width), "", false, measure);
    EXPECT_EQ(fitted.text, c.shown);
    EXPECT_NEAR(fitted.size, c.size, 1e-9);
    EXPECT_EQ(fitted.cut, c.cut);
}

INSTANTIATE_TEST_SUITE_P(Lines, FitTextLineTest, ::testing::ValuesIn(kLines),
                         [](const auto& info) { return std::string(info.param.name); });

// Set at whole pixels, a line's width goes in steps: the size found is the largest whose
// width fits, to within a small part of the step, and never one that does not fit.
TEST(FitTextLineTest, AtWholePixelsTheLargestSizeThatFits) {
    ProportionalMeasure measure;
    TextBlock block = Block(200);
    block.size = 10 * 203 / 72.0;
    block.minSize = 5 * 203 / 72.0;
    // 16 characters: ceil(8 x size) <= 200 up to a size of 25.
    const FittedLine fitted = FitTextLine(std::string(16, 'm'), block, "", true, measure);
    EXPECT_FALSE(fitted.cut);
    EXPECT_LE(fitted.size, 25);
    EXPECT_GT(fitted.size, 24.9);
}

// The room of the lines: in millimetres as the sizes give it; on a printer's dots, every
// line's top and baseline on whole dots.
TEST(LayTextBlockTest, MillimetresAndWholeDots) {
    const struct {
        int dpi;
        double size, pitch, ascent, gap, width;
    } blocks[] = {
        // 10 pt = 3.5278 mm: a line 1.25 em high, its baseline 1 em down, 0.25 em of gap.
        {0, 25.4 / 7.2, 1.25 * 25.4 / 7.2, 25.4 / 7.2, 0.25 * 25.4 / 7.2, 63.5},
        // 10 pt = 28.19 dots at 203 dpi: 35.2 dots a line, 7.05 of gap, 507.5 dots across.
        {203, 2030 / 72.0, 35, 28, 7, 507},
        // 41.67 dots at 300 dpi: 52.1 a line, 10.4 of gap, 750 dots across.
        {300, 3000 / 72.0, 52, 42, 10, 750},
    };
    for (const auto& b : blocks) {
        SCOPED_TRACE(b.dpi);
        const TextBlock block = LayTextBlock({3, false, 10, ""}, 63.5, b.dpi);
        EXPECT_NEAR(block.size, b.size, 1e-9);
        EXPECT_NEAR(block.minSize, b.size / 2, 1e-9);
        EXPECT_NEAR(block.pitch, b.pitch, 1e-9);
        EXPECT_NEAR(block.ascent, b.ascent, 1e-9);
        EXPECT_NEAR(block.gap, b.gap, 1e-9);
        EXPECT_NEAR(block.width, b.width, 1e-9);
        EXPECT_NEAR(block.Height(), 3 * b.pitch + b.gap, 1e-9);
    }
    EXPECT_EQ(LayTextBlock({0, false, 10, ""}, 63.5, 203).Height(), 0);
}

// The line with the label's running number in it: "Box 3 of 7".
TEST(LabelLineListTest, GivesBackEachLineAsItWasAdded) {
    // Lines side by side in one buffer: empty ones, numbers at their ends and starts.
    const std::vector<LabelLine> added{{"Box  of 7", {4}}, {"", {}},   {"", {0, 0}},
                                       {"Item", {}},       {"x", {1}}, {"", {}}};
    LabelLineList lines;
    for (const LabelLine& line : added) {
        lines.Add(line);
    }
    ASSERT_EQ(lines.Size(), added.size());
    for (std::size_t i = 0; i < added.size(); ++i) {
        EXPECT_EQ(lines.At(i), added[i]) << i;
    }
    EXPECT_EQ(LineText(lines.At(2), 12), "1212");
}

TEST(LineTextTest, TheRunningNumberGoesWhereItIsAsked) {
    EXPECT_EQ(LineText({"Box  of 7", {4}}, 3), "Box 3 of 7");
    EXPECT_EQ(LineText({"", {0, 0}}, 12), "1212");
    EXPECT_EQ(LineText({"no number", {}}, 5), "no number");
}

// "Line 2 of {n}" for each line of each code.
std::vector<LabelLine> NumberedLines(std::size_t codes, std::size_t lines) {
    std::vector<LabelLine> all;
    for (std::size_t code = 0; code < codes; ++code) {
        for (std::size_t line = 1; line <= lines; ++line) {
            const std::string text = "Line " + std::to_string(line) + " of ";
            all.push_back({text, {text.size()}});
        }
    }
    return all;
}

struct PlaceCase {
    const char* name;
    std::function<LabelProduct()> product;
    std::size_t lines;
    bool below;
    std::optional<int> dpi;
    bool glyphs = false;
};

void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.name; }

const PlaceCase kPlaces[] = {
    {"OneLineAbove", Avery5160, 1, false, {}},
    {"TwoLinesBelow", Avery5160, 2, true, {}},
    {"TwoLinesAboveAt203", Avery5160, 2, false, 203},
    {"TwoLinesBelowAt300", Avery5160, 2, true, 300},
    {"SixLinesAboveOn4x6", [] { return MediaLabelProduct("4x6in"); }, 6, false, {}},
    {"SixLinesBelowOn4x6At203", [] { return MediaLabelProduct("4x6in"); }, 6, true, 203},
    {"GlyphsOneLineAbove", Avery5160, 1, false, {}, true},
    // At 203 dpi the glyphs' 100 narrow bars of height take 12.5 mm: one line leaves them
    // 133 dots.
    {"GlyphsOneLineBelowAt203", Avery5160, 1, true, 203, true},
};

class LabelLinesPlaceTest : public ::testing::TestWithParam<PlaceCase> {};

// Each line is centred across its label, one line's height below the one before, all inside
// the label's margin; the lines and the barcode touch only across the gap, above or below
// it as asked; on a printer's dots, every baseline is whole. Each line shows its label's
// running number.
TEST_P(LabelLinesPlaceTest, LinesBesideTheBarcodeInsideTheMargin) {
    const PlaceCase& c = GetParam();
    const LabelProduct product = c.product();
    const LabelBarcodes barcodes =
        c.glyphs ? GlyphBarcodes({"123", "4567"}) : StandardBarcodes({"IT-00042", "A"});
    LabelRequest request;
    request.copies = 2;
    request.text = {c.lines, c.below, 10, ""};
    const LabelPlan plan = PlanLabels(product, barcodes, request, c.dpi);
    ProportionalMeasure measure;
    const LabelLineList lines(NumberedLines(2, c.lines));
    const LabelTexts texts(lines, c.lines, measure, {});
    const double unit = c.dpi ? DotsToMm(1, *c.dpi) : 1; // mm per unit of the content
    const TextBlock& block = plan.text;
    const double margin = product.markupMargin;
    for (const PlacedLabel& label : plan.labels.Sheet(0)) {
        SCOPED_TRACE("label " + std::to_string(label.number));
        const LabelContent content = LayLabel(plan, barcodes.Symbol(label.code), label, &texts);
        const LabelRect& rect = label.rect;
        // The barcode: its bars, and for the standard symbol its line below them, 3 narrow
        // bars of it below its baseline.
        const double narrow = c.dpi ? plan.fit.xdimDots : plan.fit.xdim;
        double barsTop = content.bars.front().y;
        double barcodeBottom = 0;
        for (const BarRect& bar : content.bars) {
            barsTop = std::min(barsTop, bar.y);
            barcodeBottom = std::max(barcodeBottom, bar.y + bar.height);
        }
        std::vector<TextRun> runs;
        for (const TextRun& run : content.texts) {
            if (run.text.starts_with("Line ")) {
                runs.push_back(run);
            } else {
                barcodeBottom = std::max(barcodeBottom, run.baseline + 3 * narrow);
            }
        }
        ASSERT_EQ(runs.size(), c.lines);
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const TextRun& run = runs[i];
            EXPECT_EQ(run.text,
                      "Line " + std::to_string(i + 1) + " of " + std::to_string(label.number));
            EXPECT_NEAR(run.centreX * unit, rect.x + rect.width / 2, 1e-9);
            EXPECT_NEAR(run.size, block.size, 1e-9);
            const double top = run.baseline - block.ascent;
            EXPECT_NEAR(top, runs[0].baseline - block.ascent + static_cast<double>(i) * block.pitch,
                        1e-9);
            EXPECT_GE(top * unit, rect.y + margin - unit) << "inside the margin";
            EXPECT_LE((top + block.pitch) * unit, rect.y + rect.height - margin + unit);
            if (c.dpi) {
                EXPECT_EQ(run.baseline, std::round(run.baseline));
            }
        }
        if (c.glyphs) {
            barcodeBottom = barsTop + 100 * narrow; // the glyphs' height, its text included
        }
        const double linesTop = runs.front().baseline - block.ascent;
        const double linesBottom = runs.back().baseline - block.ascent + block.pitch;
        if (c.below) {
            EXPECT_NEAR(linesTop - block.gap, barcodeBottom, 1e-9);
        } else {
            EXPECT_NEAR(linesBottom + block.gap, barsTop, 1e-9);
        }
        // The lines and the barcode are centred on the label as one.
        const double groupTop = std::min(linesTop, barsTop) * unit;
        const double groupBottom = std::max(linesBottom, barcodeBottom) * unit;
        EXPECT_NEAR(groupTop - rect.y, rect.y + rect.height - groupBottom, 2 * unit);
        // A printer draws the whole label.
        EXPECT_LE(content.box.x * unit, rect.x + unit);
        EXPECT_LE(content.box.y * unit, rect.y + unit);
        EXPECT_GE((content.box.x + content.box.width) * unit, rect.x + rect.width - unit);
        EXPECT_GE((content.box.y + content.box.height) * unit, rect.y + rect.height - unit);
    }
}

INSTANTIATE_TEST_SUITE_P(Labels, LabelLinesPlaceTest, ::testing::ValuesIn(kPlaces),
                         [](const auto& info) { return std::string(info.param.name); });

// The barcode takes the height that the lines leave: the standard symbol's bars are
// shorter by the lines' height, the glyphs' narrow bar narrower as their height follows it.
TEST(LabelLinesFitTest, TheBarcodeTakesTheHeightTheLinesLeave) {
    // Avery 5160 inside its margin: 63.5 x 22.225 mm. One line of 10 pt: 1.25 em and a
    // quarter em of gap, 5.29 mm.
    const double line = 1.5 * 25.4 / 7.2;
    LabelRequest request;
    request.text = {1, false, 10, ""};
    const LabelBarcodes standard = StandardBarcodes({"IT-00042"});
    // 0.25 mm a narrow bar; the human-readable line 12 of them.
    EXPECT_NEAR(PlanLabels(Avery5160(), standard, request).fit.barHeight, 22.225 - 3 - line, 1e-9);
    EXPECT_NEAR(PlanLabels(Avery5160(), standard, {}).fit.barHeight, 22.225 - 3, 1e-9);
    // "*123456*" in glyphs: 212 x 100 narrow bars; the height decides.
    const LabelBarcodes glyphs = GlyphBarcodes({"123456"});
    EXPECT_NEAR(PlanLabels(Avery5160(), glyphs, request).fit.xdim, (22.225 - line) / 100, 1e-9);
    EXPECT_NEAR(PlanLabels(Avery5160(), glyphs, {}).fit.xdim, 22.225 / 100, 1e-9);
}

// Lines that leave the bars less than 6.35 mm are refused before anything is made, saying
// what the barcode and the lines need and what the label leaves; lines of text go on
// rectangular labels only.
TEST(LabelLinesFitTest, RefusedWhenTheLabelIsTooSmall) {
    const LabelBarcodes standard = StandardBarcodes({"IT-00042"});
    const struct {
        std::function<LabelProduct()> product;
        LabelTextLook text;
        std::optional<double> xdim;
        std::vector<std::string> said;
    } refusals[] = {
        // Six lines of 10 pt: 6 x 1.25 em and a quarter em, 27.34 mm.
        {Avery5160,
         {6, false, 10, ""},
         {},
         {"its lines of text (27.34 mm high) do not fit on Avery 5160", "its bars need 6.35 mm",
          "its lines of text 27.34 mm"}},
        // Three lines of 10 pt take 14.11 mm, and 6.35 mm of bars leave 1.76 mm for the
        // human-readable line: 0.1469 mm a narrow bar at most. At 0.25 mm the barcode is
        // 44.75 x (6.35 + 3) mm, the lines and the margins added.
        {Avery5160,
         {3, true, 10, ""},
         0.25,
         {"do not fit on Avery 5160", "at xdim 0.25 mm they need 47.9", " x 26.64 mm",
          "the largest xdim that fits is 0.146 mm"}},
        {Avery3274_2, {1, false, 10, ""}, {}, {"lines of text go on rectangular labels"}},
    };
    for (const auto& r : refusals) {
        LabelRequest request;
        request.text = r.text;
        request.xdim = r.xdim;
        try {
            PlanLabels(r.product(), standard, request);
            ADD_FAILURE() << "accepted: " << r.said.front();
        } catch (const LabelError& error) {
            for (const std::string& said : r.said) {
                EXPECT_THAT(error.what(), HasSubstr(said));
            }
        }
    }
    // The glyphs: no room at all beside six lines.
    LabelRequest request;
    request.text = {6, false, 10, ""};
    EXPECT_THROW(PlanLabels(Avery5160(), GlyphBarcodes({"1"}), request), LabelError);
}

// A line too long for its label even at 5 pt is cut, and said, once for each label that
// shows it; the label shows what was reported.
TEST(LabelLinesFitTest, ACutLineIsReported) {
    const LabelBarcodes barcodes = StandardBarcodes({"IT-00042", "A"});
    LabelRequest request;
    request.text = {2, false, 10, ""};
    const LabelPlan plan = PlanLabels(Avery5160(), barcodes, request);
    ProportionalMeasure measure;
    // 63.5 mm at 5 pt take 72 characters of 0.882 mm.
    const LabelLineList lines(
        {{"short", {}}, {std::string(100, 'x'), {}}, {"short", {}}, {"short too", {}}});
    std::vector<std::string> reported;
    const LabelTexts texts(
        lines, 2, measure, [&](std::size_t code, std::size_t line, const std::string& shown) {
            reported.push_back(std::to_string(code) + ":" + std::to_string(line) + " " + shown);
        });
    const std::string shown = std::string(71, 'x') + "\u2026";
    for (const PlacedLabel& label : plan.labels.Sheet(0)) {
        const LabelContent content = LayLabel(plan, barcodes.Symbol(label.code), label, &texts);
        ASSERT_EQ(content.texts.size(), 3u) << "the barcode's line and two";
        EXPECT_EQ(content.texts[2].text, label.code == 0 ? shown : "short too");
    }
    EXPECT_EQ(reported, std::vector<std::string>{"0:1 " + shown});
}

} // namespace
