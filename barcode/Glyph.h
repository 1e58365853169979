#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "Geometry.h"

// One character of the barcode as a 24 x 100 black-and-white picture: its Code 39 bar
// pattern in rows 0..74 and its human-readable form, in 2-pixel strokes, below.
class Glyph {
public:
    // A glyph row as a 24-bit mask; column c is bit 23 - c, set where the pixel is black.
    using RowBits = std::uint32_t;
    using Pixels = std::array<RowBits, kGlyphHeight>;

    constexpr Glyph(char character, const Pixels& pixels)
        : m_character(character), m_pixels(pixels) {}

    constexpr char Character() const { return m_character; }

    constexpr RowBits Row(int row) const { return m_pixels[static_cast<std::size_t>(row)]; }
    constexpr bool IsBlack(int column, int row) const {
        return (Row(row) >> (kCellWidth - 1 - column) & 1u) != 0;
    }

private:
    char m_character;
    Pixels m_pixels;
};

// The eleven glyphs: "0" to "9" and the start/stop character "*".
std::span<const Glyph> GlyphSet();

// The glyph of a character, or null for every character that has none.
const Glyph* FindGlyph(char character);
