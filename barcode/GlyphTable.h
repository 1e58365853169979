#pragma once

#include <array>
#include <initializer_list>
#include <string_view>

#include "Glyph.h"

// The eleven glyphs as constants, for tables that the compiler derives from them. Code
// that only looks glyphs up uses GlyphSet() and FindGlyph() (Glyph.h).

namespace glyph_drawing {

// Widths in pixels of b1 s1 b2 s2 b3 s3 b4 s4 b5: bars 1 (narrow) or 4 (wide),
// spaces 2 (narrow) or 5 (wide). A 2-pixel gap follows in columns 22 and 23.
using BarWidths = std::array<int, 9>;

struct Box {
    int top;  // glyph row of the shape's first line
    int left; // glyph column of the shape's first character
};

constexpr Glyph::RowBits BarRow(const BarWidths& widths) {
    Glyph::RowBits row = 0;
    int column = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const bool bar = i % 2 == 0;
        for (int w = 0; w < widths[i]; ++w, ++column) {
            if (bar) {
                row |= 1u << (kCellWidth - 1 - column);
            }
        }
    }
    return row;
}

// Builds a glyph from its bar widths and the drawing of its human-readable character:
// one string per pixel row, '#' black and '.' white, placed with its top-left at `box`.
constexpr Glyph MakeGlyph(char character, const BarWidths& widths, Box box,
                          std::initializer_list<std::string_view> shape) {
    Glyph::Pixels pixels{};
    const Glyph::RowBits bars = BarRow(widths);
    for (int r = 0; r < kBarRows; ++r) {
        pixels[static_cast<std::size_t>(r)] = bars;
    }
    int r = box.top;
    for (std::string_view line : shape) {
        for (std::size_t c = 0; c < line.size(); ++c) {
            if (line[c] == '#') {
                pixels[static_cast<std::size_t>(r)] |=
                    1u << (kCellWidth - 1 - box.left - static_cast<int>(c));
            }
        }
        ++r;
    }
    return Glyph(character, pixels);
}

} // namespace glyph_drawing

// Resource number 136 is not used: "0" to "6" are 129..135, "7" to "*" are 137..140.
// Each drawing keeps one string per pixel row, so that it reads as a picture.
// clang-format off
inline constexpr std::array<Glyph, 11> kGlyphs = [] {
    using glyph_drawing::MakeGlyph;
    return std::array<Glyph, 11>{
        MakeGlyph('0', {1, 2, 1, 5, 4, 2, 4, 2, 1}, {78, 4},
                  {"..######..",
                   ".########.",
                   "##......##",
                   "##......##",
                   "##.....###",
                   "##....####",
                   "##...##.##",
                   "##..##..##",
                   "##..##..##",
                   "##.##...##",
                   "####....##",
                   "###.....##",
                   "##......##",
                   "##......##",
                   ".########.",
                   "..######.."}),
        MakeGlyph('1', {4, 2, 1, 5, 1, 2, 1, 2, 4}, {78, 4},
                  {"...##..",
                   "..###..",
                   ".####..",
                   "##.##..",
                   "#..##..",
                   "...##..",
                   "...##..",
                   "...##..",
                   "...##..",
                   "...##..",
                   "...##..",
                   "...##..",
                   "...##..",
                   "...##..",
                   "#######",
                   "#######"}),
        MakeGlyph('2', {1, 2, 4, 5, 1, 2, 1, 2, 4}, {78, 4},
                  {".#######.",
                   "#########",
                   "##.....##",
                   ".......##",
                   ".......##",
                   "......##.",
                   ".....##..",
                   "....##...",
                   "...##....",
                   "..##.....",
                   ".##......",
                   "##.......",
                   "##.......",
                   "##.......",
                   "#########",
                   "#########"}),
        MakeGlyph('3', {4, 2, 4, 5, 1, 2, 1, 2, 1}, {78, 4},
                  {".########.",
                   "##########",
                   "##......##",
                   "........##",
                   "........##",
                   "........##",
                   "...######.",
                   "...######.",
                   "........##",
                   "........##",
                   "........##",
                   "........##",
                   "##......##",
                   "##......##",
                   "##########",
                   ".########."}),
        MakeGlyph('4', {1, 2, 1, 5, 4, 2, 1, 2, 4}, {78, 4},
                  {"......##..",
                   ".....###..",
                   "....####..",
                   "...##.##..",
                   "..##..##..",
                   ".##...##..",
                   "##....##..",
                   "##....##..",
                   "##########",
                   "##########",
                   "......##..",
                   "......##..",
                   "......##..",
                   "......##..",
                   "......##..",
                   "......##.."}),
        MakeGlyph('5', {4, 2, 1, 5, 4, 2, 1, 2, 1}, {78, 4},
                  {"#########",
                   "#########",
                   "##.......",
                   "##.......",
                   "##.......",
                   "##.......",
                   "########.",
                   "#########",
                   ".......##",
                   ".......##",
                   ".......##",
                   ".......##",
                   ".......##",
                   "##.....##",
                   "#########",
                   ".#######."}),
        MakeGlyph('6', {1, 2, 4, 5, 4, 2, 1, 2, 1}, {79, 3},
                  {"..#######.",
                   ".########.",
                   "##........",
                   "##........",
                   "##........",
                   "##........",
                   "#########.",
                   "##########",
                   "##......##",
                   "##......##",
                   "##......##",
                   "##......##",
                   "##......##",
                   "##########",
                   ".########."}),
        MakeGlyph('7', {1, 2, 1, 5, 1, 2, 4, 2, 4}, {78, 5},
                  {"#########",
                   "#########",
                   ".......##",
                   ".......##",
                   "......##.",
                   "......##.",
                   ".....##..",
                   ".....##..",
                   "....##...",
                   "....##...",
                   "...##....",
                   "...##....",
                   "..##.....",
                   "..##.....",
                   "..##.....",
                   "..##....."}),
        MakeGlyph('8', {4, 2, 1, 5, 1, 2, 4, 2, 1}, {78, 4},
                  {".########.",
                   "##########",
                   "##......##",
                   "##......##",
                   "##......##",
                   "##......##",
                   ".########.",
                   ".########.",
                   "##......##",
                   "##......##",
                   "##......##",
                   "##......##",
                   "##......##",
                   "##......##",
                   "##########",
                   ".########."}),
        MakeGlyph('9', {1, 2, 4, 5, 1, 2, 4, 2, 1}, {78, 4},
                  {".########.",
                   "##########",
                   "##......##",
                   "##......##",
                   "##......##",
                   "##......##",
                   "##########",
                   ".#########",
                   "........##",
                   "........##",
                   "........##",
                   "........##",
                   "........##",
                   "........##",
                   ".########.",
                   ".#######.."}),
        MakeGlyph('*', {1, 5, 1, 2, 4, 2, 4, 2, 1}, {81, 4},
                  {"....##....",
                   "....##....",
                   "##..##..##",
                   ".##.##.##.",
                   "..######..",
                   "...####...",
                   "..######..",
                   ".##.##.##.",
                   "##..##..##",
                   "....##....",
                   "....##...."}),
    };
}();
// clang-format on

// Where a character's glyph lies in kGlyphs: the digits first, then "*"; -1 for every
// character that has none.
constexpr int GlyphIndexOf(char character) {
    if (character >= '0' && character <= '9') {
        return character - '0';
    }
    return character == '*' ? 10 : -1;
}
