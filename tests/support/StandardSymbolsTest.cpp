#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tests/support/StandardSymbols.h"

namespace {

using testing::HasSubstr;

TEST(StandardSymbols, GivesTheSymbolOfEachCodeInOrder) {
    const std::vector<StandardSymbol> symbols = StandardSymbols({"IT-00042", "A"});
    ASSERT_EQ(symbols.size(), 2u);
    EXPECT_EQ(symbols[0].Code(), "IT-00042");
    EXPECT_EQ(symbols[1].Code(), "A");
}

// A refused code stops the test that asked for it with the refusal, rather than reading a
// symbol that is not there.
TEST(StandardSymbols, ThrowsTheRefusalOfARefusedCode) {
    const std::string refusal = EncodeStandard("A#B", {}).refusal;
    ASSERT_FALSE(refusal.empty());
    try {
        StandardSymbols({"IT-00042", "A#B"});
        FAIL() << "a refused code gave a symbol";
    } catch (const std::invalid_argument& error) {
        EXPECT_THAT(error.what(), HasSubstr("\"A#B\""));
        EXPECT_THAT(error.what(), HasSubstr(refusal));
    }
}

} // namespace
