#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "output/labels/LabelBarcodes.h"
#include "output/labels/LabelContent.h"
#include "output/labels/LabelPage.h"
#include "output/labels/LabelPageLayout.h"
#include "output/labels/LabelPages.h"
#include "tests/support/KnownLabelProducts.h"
#include "tests/support/RunBarcodes.h"

namespace {

using known_labels::Avery5160;

// Keeps what it is given: each page's place, size, resolution and labels.
class RecordingSink final : public PageSink {
public:
    void Page(const LabelPage& page) override { pages.push_back(page); }
    std::vector<LabelPage> pages;
};

// Codes "1" to "n".
LabelBarcodes Numbered(std::size_t n, const SymbolOptions& options) {
    LabelBarcodes barcodes(options, {});
    for (std::size_t i = 1; i <= n; ++i) {
        barcodes.Add(*MakeSymbol(std::to_string(i), options).symbol);
    }
    return barcodes;
}

// Each symbol as the run keeps it: its characters and its text, check character, start and
// stop and Full ASCII pairs included, whether or not the text is the characters.
TEST(LabelBarcodesTest, KeepsTheCharactersAndTextOfEachSymbol) {
    const LabelBarcodes barcodes = StandardBarcodes({"it-1", "A-03-17", "B"}, {true, false});
    ASSERT_EQ(barcodes.Count(), 3u);
    // I 18 + T 29 + - 36 + 1 = 84 = 43 + 41, and 41 is +.
    EXPECT_EQ(barcodes.Symbol(0).characters, "*IT-1+*");
    EXPECT_EQ(barcodes.Symbol(0).text, "*IT-1+*");
    // A 10 + - 36 + 0 + 3 + - 36 + 1 + 7 = 93 = 2 x 43 + 7.
    EXPECT_EQ(barcodes.Symbol(1).characters, "*A-03-177*");
    EXPECT_EQ(barcodes.Symbol(2).characters, "*BB*");
    // "*A-03-17" and its check character and "*".
    EXPECT_EQ(barcodes.LongestSymbol(), 10u);
    EXPECT_EQ(barcodes.Overhead(), 3u);

    // Full ASCII: lower case in pairs, the text as given; the next symbol right after it.
    const LabelBarcodes full = StandardBarcodes({"ab", "C", "x1"}, {false, true});
    EXPECT_EQ(full.Symbol(0).characters, "*+A+B*");
    EXPECT_EQ(full.Symbol(0).text, "*ab*");
    EXPECT_EQ(full.Symbol(1).characters, "*C*");
    EXPECT_EQ(full.Symbol(1).text, "*C*");
    EXPECT_EQ(full.Symbol(2).characters, "*+X1*");
    EXPECT_EQ(full.Symbol(2).text, "*x1*");
    EXPECT_EQ(full.LongestSymbol(), 6u);

    const LabelBarcodes glyphs = GlyphBarcodes({"", "12345"});
    EXPECT_EQ(glyphs.Symbol(0).characters, "**");
    EXPECT_EQ(glyphs.Symbol(1).characters, "*12345*");
    EXPECT_EQ(glyphs.Symbol(1).text, "*12345*");
    EXPECT_EQ(glyphs.LongestSymbol(), 7u);
    EXPECT_EQ(glyphs.Overhead(), 2u);
}

struct StreamCase {
    const char* name;
    SymbolOptions options;
    std::optional<int> dpi;
};

const StreamCase kStreams[] = {
    {"GlyphsInMillimetres", {SymbolStyle::Glyphs, true, {}, false}, std::nullopt},
    {"GlyphsOnDots", {SymbolStyle::Glyphs, true, {}, false}, 300},
    {"StandardInMillimetres", {SymbolStyle::Standard, false, {}, false}, std::nullopt},
    {"StandardOnDots", {SymbolStyle::Standard, false, {true, false}, false}, 203},
};

// A label is drawn from the characters and text the run keeps, as they are: a Full ASCII
// symbol's pairs as bars, its text as given, nothing encoded again.
TEST(LabelBarcodesTest, ALabelIsDrawnFromTheKeptCharacters) {
    const LabelBarcodes barcodes = StandardBarcodes({"ab"}, {false, true});
    const LabelPlan plan = PlanLabels(Avery5160(), barcodes, {});
    const PlacedLabel placed = plan.labels.Sheet(0).front();
    const LabelContent laid = LayLabel(plan, barcodes.Symbol(0), placed);
    EXPECT_EQ(laid.bars.size(), 6u * 5);
    ASSERT_EQ(laid.texts.size(), 1u);
    EXPECT_EQ(laid.texts[0].text, "*ab*");
    // Other characters and text of the same length: other bars, the text given.
    const LabelContent other = LayLabel(plan, {"*+C+D*", "(cd)"}, placed);
    EXPECT_EQ(other.texts[0].text, "(cd)");
    EXPECT_NE(other.bars, laid.bars);
    EXPECT_EQ(other.box, laid.box);
}

class LabelPageStreamTest : public ::testing::TestWithParam<StreamCase> {};

// 65 codes after 2 labels skipped on sheets of 30: 28, 30 and 7 labels on three pages,
// handed over in order, each label as LayLabel lays it with its code's symbol.
TEST_P(LabelPageStreamTest, EveryPageInOrderWithTheLabelsOfItsSheet) {
    const StreamCase& c = GetParam();
    const LabelBarcodes barcodes = Numbered(65, c.options);
    LabelRequest request;
    request.skip = 2;
    const LabelPlan plan = PlanLabels(Avery5160(), barcodes, request, c.dpi);
    RecordingSink sink;
    LayLabelPages(plan, barcodes, sink);
    ASSERT_EQ(sink.pages.size(), 3u);
    const std::size_t counts[] = {28, 30, 7};
    std::size_t code = 0;
    for (std::size_t p = 0; p < 3; ++p) {
        const LabelPage& page = sink.pages[p];
        EXPECT_EQ(page.index, p);
        EXPECT_DOUBLE_EQ(page.widthMm, Avery5160().pageWidth);
        EXPECT_DOUBLE_EQ(page.heightMm, Avery5160().pageHeight);
        EXPECT_EQ(page.dpi, c.dpi.value_or(0));
        ASSERT_EQ(page.labels.size(), counts[p]);
        const std::vector<PlacedLabel> placed = plan.labels.Sheet(p);
        for (std::size_t i = 0; i < page.labels.size(); ++i, ++code) {
            ASSERT_EQ(placed[i].code, code);
            const SymbolMaking expected = MakeSymbol(std::to_string(code + 1), c.options);
            ASSERT_TRUE(expected.symbol);
            const LabelContent laid =
                LayLabel(plan, {expected.symbol->Characters(), expected.symbol->Text()}, placed[i]);
            EXPECT_EQ(page.labels[i].bars, laid.bars) << "page " << p << " label " << i;
            EXPECT_EQ(page.labels[i].texts, laid.texts) << "page " << p << " label " << i;
            EXPECT_EQ(page.labels[i].box, laid.box) << "page " << p << " label " << i;
            EXPECT_FALSE(page.labels[i].bars.empty());
        }
    }
    EXPECT_EQ(code, 65u);
}

INSTANTIATE_TEST_SUITE_P(Styles, LabelPageStreamTest, ::testing::ValuesIn(kStreams),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LabelPageTest, ALabelWithNothingToDrawIsLeftOut) {
    // An empty code without asterisks has no glyph: its label stays blank.
    const SymbolOptions bare{SymbolStyle::Glyphs, false, {}, true};
    const LabelBarcodes barcodes = RunBarcodes({"1", "", "3"}, bare);
    const LabelPlan plan = PlanLabels(Avery5160(), barcodes, {});
    const LabelPage page = LayLabelPage(plan, barcodes, 0);
    ASSERT_EQ(page.labels.size(), 2u);
    const std::vector<PlacedLabel> placed = plan.labels.Sheet(0);
    EXPECT_EQ(page.labels[0].box, LayLabel(plan, barcodes.Symbol(0), placed[0]).box);
    EXPECT_EQ(page.labels[1].box, LayLabel(plan, barcodes.Symbol(2), placed[2]).box);
}

} // namespace
