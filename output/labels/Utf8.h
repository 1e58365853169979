#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "barcode/Utf8Text.h"

// Text as lists and command lines give it: UTF-8, read a character at a time
// (barcode/Utf8Text.h), its marks that combine and its characters in messages.

// Whether a character only adds to the one before it (an accent that combines with its
// letter): text cut just before one would lose part of a letter.
bool IsCombiningMark(char32_t c);

// A character for a message: itself in quotes and its number, "'中' (U+4E2D)"; a
// character that shows nothing (a control character, a blank) by its number alone.
std::string DescribeCharacter(char32_t c);
