#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "barcode/BarcodeSymbol.h"

namespace {

struct SymbolCase {
    const char* name;
    std::string code;
    SymbolOptions options;
    // What the symbol holds, worked out by hand from Code 39's table.
    std::string encoded;
    std::string characters;
    std::string text;
    std::optional<char> check;
    std::size_t overhead;
    bool upperCased;
};

constexpr SymbolOptions kGlyphs{SymbolStyle::Glyphs, false, {}, false};
constexpr SymbolOptions kStarredGlyphs{SymbolStyle::Glyphs, true, {}, true};
constexpr SymbolOptions kStandard{SymbolStyle::Standard, false, {}, false};
constexpr SymbolOptions kChecked{SymbolStyle::Standard, false, {true, false}, false};
constexpr SymbolOptions kFullAscii{SymbolStyle::Standard, false, {false, true}, false};
constexpr SymbolOptions kCheckedFullAscii{SymbolStyle::Standard, false, {true, true}, false};

const SymbolCase kSymbols[] = {
    {"Digits", "0123", kGlyphs, "0123", "0123", "0123", std::nullopt, 0, false},
    {"DigitsInAsterisks", "42", kStarredGlyphs, "42", "*42*", "*42*", std::nullopt, 2, false},
    {"EmptyInAsterisks", "", kStarredGlyphs, "", "**", "**", std::nullopt, 2, false},
    {"LongestGlyphs", "123456789012345678", kGlyphs, "123456789012345678", "123456789012345678",
     "123456789012345678", std::nullopt, 0, false},
    {"Standard", "IT-00042", kStandard, "IT-00042", "*IT-00042*", "*IT-00042*", std::nullopt, 2,
     false},
    {"LowerCaseAsCapitals", "it 7", kStandard, "IT 7", "*IT 7*", "*IT 7*", std::nullopt, 2, true},
    // C 12 + O 24 + D 13 + E 14 + 3 + 9 = 75 = 43 + 32, and 32 is W.
    {"CheckCharacter", "CODE39", kChecked, "CODE39", "*CODE39W*", "*CODE39W*", 'W', 3, false},
    // 1 + 2 + 3 = 6.
    {"CheckCharacterOfDigits", "123", kChecked, "123", "*1236*", "*1236*", '6', 3, false},
    // Full ASCII: a is +A, the control character 1 is $A, shown as ^A.
    {"FullAsciiLowerCase", "ab", kFullAscii, "ab", "*+A+B*", "*ab*", std::nullopt, 2, false},
    {"FullAsciiControl", "\x01-", kFullAscii, "\x01-", "*$A-*", "*^A-*", std::nullopt, 2, false},
    // The check character counts the pairs: + 41 + A 10 = 51 = 43 + 8.
    {"FullAsciiChecked", "a", kCheckedFullAscii, "a", "*+A8*", "*a8*", '8', 3, false},
};

class BarcodeSymbolTest : public ::testing::TestWithParam<SymbolCase> {};

TEST_P(BarcodeSymbolTest, HoldsWhatEveryStepTakes) {
    const SymbolCase& c = GetParam();
    const SymbolMaking making = MakeSymbol(c.code, c.options);
    ASSERT_TRUE(making.symbol) << making.refusal;
    EXPECT_EQ(making.refusal, "");
    EXPECT_EQ(making.upperCased, c.upperCased);
    const BarcodeSymbol& symbol = *making.symbol;
    EXPECT_EQ(symbol.Style(), c.options.style);
    EXPECT_EQ(symbol.Code(), c.encoded);
    EXPECT_EQ(symbol.Characters(), c.characters);
    EXPECT_EQ(symbol.CharacterCount(), c.characters.size());
    EXPECT_EQ(symbol.Text(), c.text);
    EXPECT_EQ(symbol.CheckCharacter(), c.check);
    EXPECT_EQ(symbol.Overhead(), c.overhead);
    // The symbol of its style, as the dialog's drawing and the standard writers take it.
    if (c.options.style == SymbolStyle::Glyphs) {
        ASSERT_NE(symbol.Glyphs(), nullptr);
        EXPECT_EQ(symbol.Standard(), nullptr);
        EXPECT_EQ(std::string(symbol.Glyphs()->Text()), c.characters);
        EXPECT_EQ(symbol.Glyphs()->Asterisks(), c.options.asterisks);
    } else {
        ASSERT_NE(symbol.Standard(), nullptr);
        EXPECT_EQ(symbol.Glyphs(), nullptr);
        EXPECT_EQ(symbol.Standard()->Characters(), c.characters);
        EXPECT_EQ(symbol.Standard()->Text(), c.text);
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, BarcodeSymbolTest, ::testing::ValuesIn(kSymbols),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
    const char* name;
    std::string code;
    SymbolOptions options;
    std::string refusal;
    std::optional<std::size_t> badCharacter;
};

const RefusalCase kRefusals[] = {
    {"LetterInDigits", "12a4", kGlyphs,
     "invalid character 'a' at position 3: a code holds digits only", 2},
    {"ControlCharacter", "1\t", kGlyphs,
     "invalid character '\\x09' at position 2: a code holds digits only", 1},
    {"TooManyDigits", "1234567890123456789", kGlyphs, "code of 19 digits: at most 18 are allowed",
     std::nullopt},
    {"EmptyNotAllowed", "", kGlyphs, "No data to save!", std::nullopt},
    {"StandardEmpty", "", kStandard, "empty code: there is nothing to encode", std::nullopt},
};

class SymbolRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(SymbolRefusalTest, SaysWhyAndMakesNoSymbol) {
    const RefusalCase& c = GetParam();
    const SymbolMaking making = MakeSymbol(c.code, c.options);
    EXPECT_FALSE(making.symbol);
    EXPECT_EQ(making.refusal, c.refusal);
    EXPECT_EQ(making.badCharacter, c.badCharacter);
}

INSTANTIATE_TEST_SUITE_P(Codes, SymbolRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BarcodeSymbolTest, TheStandardSymbolRefusesWhatItCannotEncode) {
    // Not a character of Code 39, and beyond ASCII with Full ASCII.
    for (const auto& [code, options] :
         {std::pair<std::string, SymbolOptions>{"A_B", kStandard}, {"caf\xC3\xA9", kFullAscii}}) {
        const SymbolMaking making = MakeSymbol(code, options);
        EXPECT_FALSE(making.symbol) << code;
        EXPECT_NE(making.refusal, "") << code;
        EXPECT_EQ(making.badCharacter, std::nullopt) << code;
    }
}

} // namespace
