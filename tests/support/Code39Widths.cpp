#include "Code39Widths.h"

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

// The symbology's table is arranged as a grid, and is written here in that arrangement
// rather than character by character: ten patterns of the five bars, two of them wide
// ('1'), and four rows of ten characters, each row with its one wide space in a place of
// its own. The n-th character of a row takes the n-th bar pattern. The last four
// characters have five narrow bars and three wide spaces.
constexpr std::array<std::string_view, 10> kBars{
    "10001", "01001", "11000", "00101", "10100", "01100", "00011", "10010", "01010", "00110",
};

struct Row {
    std::string_view characters;
    std::string_view spaces;
};

constexpr std::array<Row, 4> kRows{{
    {"1234567890", "0100"},
    {"ABCDEFGHIJ", "0010"},
    {"KLMNOPQRST", "0001"},
    {"UVWXYZ-. *", "1000"},
}};

struct WideSpaces {
    char character;
    std::string_view spaces;
};

constexpr std::array<WideSpaces, 4> kNoWideBar{{
    {'$', "1110"},
    {'/', "1101"},
    {'+', "1011"},
    {'%', "0111"},
}};

// The five bars and four spaces of `c`, '1' for a wide one; false for a character that
// Code 39 does not have.
bool Pattern(char c, std::string_view& bars, std::string_view& spaces) {
    for (const Row& row : kRows) {
        const std::size_t place = row.characters.find(c);
        if (place != std::string_view::npos) {
            bars = kBars[place];
            spaces = row.spaces;
            return true;
        }
    }
    for (const WideSpaces& entry : kNoWideBar) {
        if (entry.character == c) {
            bars = "00000";
            spaces = entry.spaces;
            return true;
        }
    }
    return false;
}

} // namespace

std::vector<int> Code39BarsAndSpaces(std::string_view text, const Code39Widths& widths) {
    std::vector<int> elements;
    for (const char c : text) {
        std::string_view bars;
        std::string_view spaces;
        if (!Pattern(c, bars, spaces)) {
            throw std::invalid_argument("Code 39 has no character '" + std::string(1, c) + "'");
        }
        if (!elements.empty()) {
            elements.push_back(widths.gap);
        }
        for (std::size_t i = 0; i < bars.size(); ++i) {
            elements.push_back(bars[i] == '1' ? widths.wideBar : widths.narrowBar);
            if (i < spaces.size()) {
                elements.push_back(spaces[i] == '1' ? widths.wideSpace : widths.narrowSpace);
            }
        }
    }
    return elements;
}
