#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <tuple>

#include "barcode/Code39Table.h"
#include "barcode/StandardBars.h"
#include "barcode/StandardSymbol.h"
#include "tests/support/ModuleRow.h"

namespace {

struct WholeCase {
    int narrow;
    double ratio;
    int wide;
    friend void PrintTo(const WholeCase& x, std::ostream* os) {
        *os << x.narrow << " at " << x.ratio;
    }
};

// The wide element nearest ratio x narrow in whole units, a half rounded up, kept within
// 2 and 3 narrow elements.
const WholeCase kWholeWidths[] = {
    {1, 2.0, 2},    {1, 2.5, 3}, {1, 3.0, 3}, // 2.5 is a half: up
    {2, 2.0, 4},    {2, 2.5, 5}, {2, 3.0, 6}, //
    {3, 2.0, 6},    {3, 2.5, 8}, {3, 3.0, 9}, // 7.5: up
    {3, 2.4, 7},    {4, 2.2, 9}, {5, 2.1, 11},
    {10, 2.75, 28}, {1, 1.5, 2}, {2, 3.4, 6}, // outside the range: held at its ends
};

class WholeElementWidthsTest : public testing::TestWithParam<WholeCase> {};

TEST_P(WholeElementWidthsTest, TakesTheNearestWholeWideElement) {
    const ElementWidths widths = WholeElementWidths(GetParam().narrow, GetParam().ratio);
    EXPECT_EQ(widths.narrow, GetParam().narrow);
    EXPECT_EQ(widths.wide, GetParam().wide);
}

INSTANTIATE_TEST_SUITE_P(Ratios, WholeElementWidthsTest, testing::ValuesIn(kWholeWidths));

StandardSymbol Encoded(const std::string& code, StandardOptions options = {}) {
    StandardEncoding encoding = EncodeStandard(code, options);
    if (!encoding.symbol) {
        throw std::invalid_argument(encoding.refusal);
    }
    return *encoding.symbol;
}

// Reads a module row back as a reader would, by measuring: every run of dark or light
// modules must be exactly the narrow or the wide width, nine elements make a character
// and a narrow space separates characters. Nothing when a run measures anything else or
// a character is not in the table.
std::optional<std::string> MeasuredCharacters(const std::string& row, int narrow, int wide) {
    std::string characters;
    std::string elements;
    for (std::size_t begin = 0; begin < row.size();) {
        const std::size_t end = std::min(row.find_first_not_of(row[begin], begin), row.size());
        const auto width = static_cast<int>(end - begin);
        if (width != narrow && width != wide) {
            return std::nullopt;
        }
        if (elements.size() == static_cast<std::size_t>(kCode39Elements)) {
            if (width != narrow) { // the gap between characters
                return std::nullopt;
            }
            elements.clear();
        } else {
            elements += width == wide ? '1' : '0';
        }
        if (elements.size() == static_cast<std::size_t>(kCode39Elements)) {
            const Code39Pattern* found = nullptr;
            for (const Code39Pattern& p : kCode39Characters) {
                found = p.elements == elements ? &p : found;
            }
            found = kCode39StartStop.elements == elements ? &kCode39StartStop : found;
            if (found == nullptr) {
                return std::nullopt;
            }
            characters += found->character;
        }
        begin = end;
    }
    return characters;
}

class MeasuredBarsTest : public testing::TestWithParam<std::tuple<int, double>> {};

// Every one of the 43 characters, the check character and start and stop at whole
// pixels: each bar and space measures exactly its width, and the measures give the
// symbol's characters back.
TEST_P(MeasuredBarsTest, MeasureExactlyAndReadBack) {
    const auto [narrow, ratio] = GetParam();
    const StandardSymbol symbol =
        Encoded("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%", {.checkCharacter = true});
    const ElementWidths widths = WholeElementWidths(narrow, ratio);
    const SymbolBars bars = LayStandardBars(symbol.Characters(), widths);
    const std::string row = ModuleRow(bars);

    EXPECT_EQ(MeasuredCharacters(row, narrow, static_cast<int>(widths.wide)), symbol.Characters());
    EXPECT_EQ(bars.bars.size(), 5 * symbol.Characters().size());
    EXPECT_EQ(bars.width, static_cast<double>(row.size()));
    EXPECT_EQ(bars.width, StandardSymbolWidth(symbol.Characters().size(), widths));
    EXPECT_EQ(row.front(), '1');
    EXPECT_EQ(row.back(), '1');
}

INSTANTIATE_TEST_SUITE_P(PixelsAndRatios, MeasuredBarsTest,
                         testing::Combine(testing::Values(1, 2, 3),
                                          testing::Values(2.0, 2.5, 3.0)));

// A whole symbol, "1" between start and stop at 1:3, written from ISO/IEC 16388 Table 1:
// "*" bars 00110 spaces 1000, "1" bars 10001 spaces 0100, with a 1-module gap between.
// Bars are laid from characters as they are given; one that Code 39 has no pattern for
// (lower case, which only Full ASCII pairs carry) is refused, not read past the table.
TEST(StandardBars, ACharacterWithoutAPatternIsRefused) {
    EXPECT_EQ(ModuleRow(LayStandardBars("*1*", {1, 3})),
              ModuleRow(LayStandardBars(Encoded("1").Characters(), {1, 3})));
    for (const char* characters : {"*a*", "*1\x01*", "#"}) {
        EXPECT_THROW(LayStandardBars(characters, {1, 3}), std::invalid_argument) << characters;
    }
}

TEST(StandardBars, LayTheWholeSymbolWithItsGaps) {
    EXPECT_EQ(ModuleRow(LayStandardBars(Encoded("1").Characters(), {1, 3})), "100010111011101"
                                                                             "0"
                                                                             "111010001010111"
                                                                             "0"
                                                                             "100010111011101");
}

// Vectors in narrow-element units scale to the whole-unit layout: one model for
// millimetres and for pixels or dots.
TEST(StandardBars, InNarrowUnitsScaleToWholeUnits) {
    const StandardSymbol symbol = Encoded("IT-00042", {.checkCharacter = true});
    for (const int narrow : {1, 2, 4}) {
        SCOPED_TRACE(narrow);
        const SymbolBars inX = LayStandardBars(symbol.Characters(), {1, 2.5});
        const SymbolBars inUnits =
            LayStandardBars(symbol.Characters(), WholeElementWidths(narrow, 2.5));
        if (narrow == 1) {
            // 2.5 pixels cannot be: the whole-unit symbol is wider than the exact one.
            EXPECT_GT(inUnits.width, inX.width);
            continue;
        }
        ASSERT_EQ(inX.bars.size(), inUnits.bars.size());
        for (std::size_t i = 0; i < inX.bars.size(); ++i) {
            EXPECT_EQ((SymbolBar{inX.bars[i].x * narrow, inX.bars[i].width * narrow}),
                      inUnits.bars[i]);
        }
        EXPECT_EQ(inX.width * narrow, inUnits.width);
    }
}

} // namespace
