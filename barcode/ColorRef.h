#pragma once

#include <cstdint>

// A pixel colour laid out 0x00BBGGRR: red in the lowest byte.
using ColorRef = std::uint32_t;

inline constexpr ColorRef kBlack = 0x00000000;
inline constexpr ColorRef kWhite = 0x00FFFFFF;

constexpr std::uint8_t RedOf(ColorRef c) { return static_cast<std::uint8_t>(c); }
constexpr std::uint8_t GreenOf(ColorRef c) { return static_cast<std::uint8_t>(c >> 8); }
constexpr std::uint8_t BlueOf(ColorRef c) { return static_cast<std::uint8_t>(c >> 16); }

// Light means red, green and blue are all non-zero; the top byte is not looked at.
// White and the light background are light; black and every bar tint are dark.
constexpr bool IsLight(ColorRef c) { return RedOf(c) != 0 && GreenOf(c) != 0 && BlueOf(c) != 0; }
