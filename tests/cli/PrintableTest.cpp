// Messages show what a list holds without letting it steer the terminal.
#include <gtest/gtest.h>

#include <string_view>
#include <utility>

#include "cli/Commands.h"

namespace {

TEST(Printable, EscapesControlCharactersAndWhatIsNoUtf8) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"IT-00042 (line 3)", "IT-00042 (line 3)"},
        {"Jos\xC3\xA9 \xE7\x94\xB0\xE4\xB8\xAD", "Jos\xC3\xA9 \xE7\x94\xB0\xE4\xB8\xAD"},
        {"\x1B]0;PWNED\x07"
         "A/B",
         "\\x1B]0;PWNED\\x07A/B"}, // a terminal's title
        {"a\tb\rc\nd\x7F", "a\\x09b\\x0Dc\\x0Ad\\x7F"},
        {std::string_view("a\0b", 3), "a\\x00b"},
        {"Jos\xE9", "Jos\\xE9"}, // Latin-1, no UTF-8
        {"\xC2\x9B"
         "31m",
         "\\xC2\\x9B31m"},                   // U+009B, a C1 control: CSI
        {"\xC2\xA0", "\xC2\xA0"},            // U+00A0, the first character after them
        {"\xE2\x82", "\\xE2\\x82"},          // a character cut short
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"}, // a surrogate
    };
    for (const auto& [text, shown] : cases) {
        EXPECT_EQ(Printable(text), shown) << text;
    }
}

} // namespace
