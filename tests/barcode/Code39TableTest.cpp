#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <set>
#include <string>

#include "barcode/Code39Table.h"
#include "barcode/Glyph.h"
#include "barcode/StandardBars.h"
#include "barcode/StandardSymbol.h"
#include "tests/support/ModuleRow.h"

namespace {

struct CharacterCase {
    char character;
    int value;
    const char* wide2; // modules at a narrow element of 1 and a wide one of 2, '1' dark
    const char* wide3; // the same with a wide element of 3
    friend void PrintTo(const CharacterCase& x, std::ostream* os) {
        *os << '\'' << x.character << '\'';
    }
};

// ISO/IEC 16388 (ANSI/AIM BC1), Table 1: each character's value and its bars b1..b5 and
// spaces s1..s4 as binary patterns, 1 for a wide element. The comment above each row
// gives those two patterns; the module strings are written from them, the elements
// alternating bar, space, bar from the left.
const CharacterCase kCharacters[] = {
    // bars 00110, spaces 0100
    {'0', 0, "101001101101", "101000111011101"},
    // bars 10001, spaces 0100
    {'1', 1, "110100101011", "111010001010111"},
    // bars 01001, spaces 0100
    {'2', 2, "101100101011", "101110001010111"},
    // bars 11000, spaces 0100
    {'3', 3, "110110010101", "111011100010101"},
    // bars 00101, spaces 0100
    {'4', 4, "101001101011", "101000111010111"},
    // bars 10100, spaces 0100
    {'5', 5, "110100110101", "111010001110101"},
    // bars 01100, spaces 0100
    {'6', 6, "101100110101", "101110001110101"},
    // bars 00011, spaces 0100
    {'7', 7, "101001011011", "101000101110111"},
    // bars 10010, spaces 0100
    {'8', 8, "110100101101", "111010001011101"},
    // bars 01010, spaces 0100
    {'9', 9, "101100101101", "101110001011101"},
    // bars 10001, spaces 0010
    {'A', 10, "110101001011", "111010100010111"},
    // bars 01001, spaces 0010
    {'B', 11, "101101001011", "101110100010111"},
    // bars 11000, spaces 0010
    {'C', 12, "110110100101", "111011101000101"},
    // bars 00101, spaces 0010
    {'D', 13, "101011001011", "101011100010111"},
    // bars 10100, spaces 0010
    {'E', 14, "110101100101", "111010111000101"},
    // bars 01100, spaces 0010
    {'F', 15, "101101100101", "101110111000101"},
    // bars 00011, spaces 0010
    {'G', 16, "101010011011", "101010001110111"},
    // bars 10010, spaces 0010
    {'H', 17, "110101001101", "111010100011101"},
    // bars 01010, spaces 0010
    {'I', 18, "101101001101", "101110100011101"},
    // bars 00110, spaces 0010
    {'J', 19, "101011001101", "101011100011101"},
    // bars 10001, spaces 0001
    {'K', 20, "110101010011", "111010101000111"},
    // bars 01001, spaces 0001
    {'L', 21, "101101010011", "101110101000111"},
    // bars 11000, spaces 0001
    {'M', 22, "110110101001", "111011101010001"},
    // bars 00101, spaces 0001
    {'N', 23, "101011010011", "101011101000111"},
    // bars 10100, spaces 0001
    {'O', 24, "110101101001", "111010111010001"},
    // bars 01100, spaces 0001
    {'P', 25, "101101101001", "101110111010001"},
    // bars 00011, spaces 0001
    {'Q', 26, "101010110011", "101010111000111"},
    // bars 10010, spaces 0001
    {'R', 27, "110101011001", "111010101110001"},
    // bars 01010, spaces 0001
    {'S', 28, "101101011001", "101110101110001"},
    // bars 00110, spaces 0001
    {'T', 29, "101011011001", "101011101110001"},
    // bars 10001, spaces 1000
    {'U', 30, "110010101011", "111000101010111"},
    // bars 01001, spaces 1000
    {'V', 31, "100110101011", "100011101010111"},
    // bars 11000, spaces 1000
    {'W', 32, "110011010101", "111000111010101"},
    // bars 00101, spaces 1000
    {'X', 33, "100101101011", "100010111010111"},
    // bars 10100, spaces 1000
    {'Y', 34, "110010110101", "111000101110101"},
    // bars 01100, spaces 1000
    {'Z', 35, "100110110101", "100011101110101"},
    // bars 00011, spaces 1000
    {'-', 36, "100101011011", "100010101110111"},
    // bars 10010, spaces 1000
    {'.', 37, "110010101101", "111000101011101"},
    // bars 01010, spaces 1000
    {' ', 38, "100110101101", "100011101011101"},
    // bars 00000, spaces 1110
    {'$', 39, "100100100101", "100010001000101"},
    // bars 00000, spaces 1101
    {'/', 40, "100100101001", "100010001010001"},
    // bars 00000, spaces 1011
    {'+', 41, "100101001001", "100010100010001"},
    // bars 00000, spaces 0111
    {'%', 42, "101001001001", "101000100010001"},
};

// The same table's start/stop character "*": bars 00110, spaces 1000.
const CharacterCase kStartStop = {'*', -1, "100101101101", "100010111011101"};

// The modules of one character in a symbol laid out at a narrow element of 1 and the given
// wide one: the first character is the start character, each followed by a 1-module gap.
std::string CharacterModules(const StandardSymbol& symbol, std::size_t index, int wide) {
    const std::string row =
        ModuleRow(LayStandardBars(symbol.Characters(), {1, static_cast<double>(wide)}));
    const std::size_t length = 3 * static_cast<std::size_t>(wide) + 6;
    return row.substr(index * (length + 1), length);
}

class Code39CharacterTest : public testing::TestWithParam<CharacterCase> {};

TEST_P(Code39CharacterTest, HasItsValue) {
    const CharacterCase& c = GetParam();
    EXPECT_EQ(Code39Value(c.character), c.value);
    EXPECT_EQ(kCode39Characters[static_cast<std::size_t>(c.value)].character, c.character);
}

TEST_P(Code39CharacterTest, IsDrawnAsTheGoldenModules) {
    const CharacterCase& c = GetParam();
    const StandardEncoding encoding = EncodeStandard(std::string(1, c.character), {});
    ASSERT_TRUE(encoding.symbol) << encoding.refusal;
    EXPECT_EQ(CharacterModules(*encoding.symbol, 1, 2), c.wide2);
    EXPECT_EQ(CharacterModules(*encoding.symbol, 1, 3), c.wide3);
}

INSTANTIATE_TEST_SUITE_P(Table, Code39CharacterTest, testing::ValuesIn(kCharacters),
                         [](const auto& info) {
                             return "Value" + std::to_string(info.param.value);
                         });

TEST(Code39StartStop, OpensAndClosesEverySymbolAsTheGoldenModules) {
    const StandardEncoding encoding = EncodeStandard("A", {});
    ASSERT_TRUE(encoding.symbol);
    for (const std::size_t index : {0, 2}) {
        EXPECT_EQ(CharacterModules(*encoding.symbol, index, 2), kStartStop.wide2);
        EXPECT_EQ(CharacterModules(*encoding.symbol, index, 3), kStartStop.wide3);
    }
    EXPECT_EQ(FindCode39Pattern('*'), &kCode39StartStop);
}

// Three of nine elements wide, and no two characters alike: a slip in the table that the
// golden rows might share would break one of these.
TEST(Code39Table, EveryPatternHasThreeWideOfNineAndIsItsOwn) {
    std::set<std::string_view> patterns{kCode39StartStop.elements};
    for (const Code39Pattern& pattern : kCode39Characters) {
        SCOPED_TRACE(pattern.character);
        ASSERT_EQ(pattern.elements.size(), static_cast<std::size_t>(kCode39Elements));
        EXPECT_EQ(std::count(pattern.elements.begin(), pattern.elements.end(), '1'), 3);
        EXPECT_EQ(pattern.elements.find_first_not_of("01"), std::string_view::npos);
        EXPECT_TRUE(patterns.insert(pattern.elements).second);
        EXPECT_EQ(FindCode39Pattern(pattern.character), &pattern);
    }
}

// The dialog's glyphs were drawn from the same standard on their own: a bar of 4 pixels
// or a space of 5 is a wide element. Their bar rows agree with the table.
TEST(Code39Table, AgreesWithTheGlyphsOfTheDigitsAndTheAsterisk) {
    for (const Glyph& glyph : GlyphSet()) {
        SCOPED_TRACE(glyph.Character());
        std::string elements;
        int column = 0;
        for (int element = 0; element < kCode39Elements; ++element) {
            const bool bar = element % 2 == 0;
            int width = 0;
            while (column < kCellWidth && glyph.IsBlack(column, 0) == bar) {
                ++width;
                ++column;
            }
            elements += width > (bar ? 1 : 2) ? '1' : '0';
        }
        const Code39Pattern* pattern = FindCode39Pattern(glyph.Character());
        ASSERT_NE(pattern, nullptr);
        EXPECT_EQ(elements, pattern->elements);
    }
}

TEST(Code39Table, HasNoValueOrPatternForOtherCharacters) {
    for (const char c : {'a', 'z', '*', '#', '_', '\0', '\t', '\x7F', '\x80', '\xFF'}) {
        SCOPED_TRACE(static_cast<int>(c));
        EXPECT_EQ(Code39Value(c), std::nullopt);
        if (c != '*') {
            EXPECT_EQ(FindCode39Pattern(c), nullptr);
        }
    }
}

} // namespace
