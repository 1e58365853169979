#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/PageServices.h"

// Whether text can be set in the font family (empty: DejaVu Sans), and why not.
FontStatus FontStatusOf(const std::string& family);

// The first character of UTF-8 `text` that the family has no glyph for; none when it has
// them all, or cannot be had (FontStatusOf says why).
std::optional<char32_t> FirstMissingIn(const std::string& family, std::string_view text);
