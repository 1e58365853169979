#pragma once

#include <optional>
#include <string_view>

// The parts of text that options, lists and files give: numbers and blanks.

// The white space that Trimmed takes away unless told otherwise.
inline constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

// The text without the `blanks` around it.
std::string_view Trimmed(std::string_view text, std::string_view blanks = kWhiteSpace);

// A whole decimal number, all of the text, a minus sign allowed in front; none when the
// text is anything else, empty, or out of int's range.
std::optional<int> WholeNumber(std::string_view text);
