#pragma once

#include <optional>
#include <string>
#include <string_view>

// Why a code cannot be made into a barcode, or nothing when it can: a code is 0 to 18
// digits, and an empty one needs the asterisks to give a symbol at all.
std::optional<std::string> CheckCode(std::string_view code, bool asterisk);
