#pragma once

#include <string_view>
#include <vector>

// The widths in dots of the elements of a Code 39 symbol.
struct Code39Widths {
    int narrowBar = 1;
    int wideBar = 3;
    int narrowSpace = 1;
    int wideSpace = 3;
    int gap = 1; // the space between two characters
};

// The bar and space widths of the symbol of `text`, start and stop characters written in it
// ("*123*"): bar, space, bar, ..., bar, as BarsAndSpaces measures them. Written from the
// symbology's own table in its arrangement of bar patterns and rows of wide spaces, apart
// from the program's table and glyphs. Throws
// std::invalid_argument naming a character that Code 39 does not have.
std::vector<int> Code39BarsAndSpaces(std::string_view text, const Code39Widths& widths);
