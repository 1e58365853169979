#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "barcode/CCode39Symbol.h"

namespace {

TEST(SymbolText, StartsEmptyWithoutAsterisks) {
    const CCode39Symbol symbol;
    EXPECT_STREQ(symbol.Text(), "");
    EXPECT_EQ(symbol.Length(), 0);
    EXPECT_FALSE(symbol.Asterisks());
}

struct SetTextCase {
    const char* name;
    bool asterisks;
    std::string code;
    std::string text;
    friend void PrintTo(const SetTextCase& x, std::ostream* os) { *os << x.name; }
};

class SetTextTest : public testing::TestWithParam<SetTextCase> {};

TEST_P(SetTextTest, GivesTextAndLength) {
    const SetTextCase& c = GetParam();
    CCode39Symbol symbol;
    symbol.SetAsterisks(c.asterisks);
    symbol.SetText(c.code.c_str());
    EXPECT_EQ(std::string(symbol.Text()), c.text);
    EXPECT_EQ(symbol.Length(), static_cast<int>(c.text.size()));
    EXPECT_EQ(symbol.Asterisks(), c.asterisks);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, SetTextTest,
    testing::Values(SetTextCase{"Empty", false, "", ""},
                    // Start and stop characters with nothing between them.
                    SetTextCase{"EmptyWithAsterisks", true, "", "**"},
                    SetTextCase{"TenDigits", false, "0123456789", "0123456789"},
                    SetTextCase{"TenDigitsWithAsterisks", true, "0123456789", "*0123456789*"},
                    SetTextCase{"EighteenDigitsWithAsterisks", true, "123456789012345678",
                                "*123456789012345678*"},
                    // Only the first 18 characters are taken; the other seven are dropped.
                    SetTextCase{"TwentyFiveDigitsCut", false, "1234567890123456789012345",
                                "123456789012345678"},
                    SetTextCase{"TwentyFiveDigitsCutWithAsterisks", true,
                                "1234567890123456789012345", "*123456789012345678*"},
                    // No character is examined: letters, blanks, "*" and high bytes are copied.
                    SetTextCase{"LetterKept", false, "12a4", "12a4"},
                    SetTextCase{"PunctuationAndHighByteKept", true, "1 *\xE9-", "*1 *\xE9-*"}),
    [](const testing::TestParamInfo<SetTextCase>& info) { return info.param.name; });

TEST(SymbolText, AsterisksTakeEffectAtTheNextSetText) {
    CCode39Symbol symbol;
    symbol.SetText("42");
    symbol.SetAsterisks(true);
    EXPECT_STREQ(symbol.Text(), "42");
    EXPECT_EQ(symbol.Length(), 2);

    symbol.SetText("42");
    EXPECT_STREQ(symbol.Text(), "*42*");
    EXPECT_EQ(symbol.Length(), 4);
}

TEST(SymbolText, ShorterCodeReplacesLongerOne) {
    CCode39Symbol symbol;
    symbol.SetAsterisks(true);
    symbol.SetText("123456789012345678");
    symbol.SetAsterisks(false);
    symbol.SetText("7");
    EXPECT_STREQ(symbol.Text(), "7");
    EXPECT_EQ(symbol.Length(), 1);
}

} // namespace
