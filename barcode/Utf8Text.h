#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// Text in UTF-8, read a character at a time.

// The character at the start of `text`, and its length in bytes; none when the text does
// not start with a well-formed UTF-8 character (an overlong form, a surrogate, a value
// beyond U+10FFFF, a stray or missing continuation byte) or is empty.
struct Utf8Character {
    char32_t value = 0;
    std::size_t length = 0;
};
std::optional<Utf8Character> FirstCharacter(std::string_view text);

// Whether all of the text is well-formed UTF-8.
bool IsUtf8(std::string_view text);
