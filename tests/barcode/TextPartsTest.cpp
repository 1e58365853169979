#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "barcode/TextFields.h"
#include "barcode/TextQuoting.h"

namespace {

struct QuotedCase {
    const char* name;
    std::string text;
    std::string quoted;
};

class QuotedCharacterTest : public testing::TestWithParam<QuotedCase> {};

TEST_P(QuotedCharacterTest, ShowsTheFirstCharacterAsAUserReadsIt) {
    EXPECT_EQ(QuotedCharacter(GetParam().text), GetParam().quoted);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, QuotedCharacterTest,
    testing::Values(QuotedCase{"Letter", "a-1", "'a'"}, QuotedCase{"Space", " x", "' '"},
                    QuotedCase{"Control", "\x07z", "'\\x07'"},
                    QuotedCase{"Delete", "\x7F", "'\\x7F'"},
                    QuotedCase{"TwoBytes", "\xC3\xA9t\xC3\xA9", "'\xC3\xA9'"},
                    QuotedCase{"FourBytes", "\xF0\x9F\x93\xA6", "'\xF0\x9F\x93\xA6'"},
                    // A lead byte alone, as a code cut to one byte shows it.
                    QuotedCase{"LeadAlone", "\xC3", "'\\xC3'"},
                    QuotedCase{"Continuation", "\xA9", "'\\xA9'"},
                    QuotedCase{"Overlong", "\xC0\xAF", "'\\xC0'"},
                    QuotedCase{"Surrogate", "\xED\xA0\x80", "'\\xED'"},
                    QuotedCase{"BeyondUnicode", "\xF4\x90\x80\x80", "'\\xF4'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Quoted, PutsTheWholeTextBetweenTheMarks) {
    EXPECT_EQ(Quoted("12 furlongs", '"'), "\"12 furlongs\"");
    EXPECT_EQ(Quoted(""), "''");
}

TEST(Trimmed, TakesAwayOnlyTheBlanksAroundTheText) {
    EXPECT_EQ(Trimmed(" \t\r\n a b \v\f"), "a b");
    EXPECT_EQ(Trimmed("   "), "");
    EXPECT_EQ(Trimmed(""), "");
    EXPECT_EQ(Trimmed("\t12 mm\n", " \t"), "12 mm\n");
}

TEST(WholeNumber, TakesAllOfTheTextOrNothing) {
    EXPECT_EQ(WholeNumber("42"), 42);
    EXPECT_EQ(WholeNumber("-7"), -7);
    EXPECT_EQ(WholeNumber("2147483647"), 2147483647);
    for (const std::string_view refused :
         {"", "+3", "4 ", " 4", "4.0", "0x10", "2147483648", "-"}) {
        EXPECT_EQ(WholeNumber(refused), std::nullopt) << "'" << refused << "'";
    }
}

} // namespace
