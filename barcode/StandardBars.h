#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

class StandardSymbol;

// The bars of a standard symbol, in whatever unit the element widths are given in: that is
// how one symbol becomes image pixels, printer dots or millimetres.
//
// - Pixels and printer dots: WholeElementWidths(k, ratio), k whole units for the narrow
//   element. Every edge is then a whole number, exactly, and can be cast to an integer.
// - Vectors: {1, ratio} gives the bars in narrow-element units (X), to be scaled by X in
//   millimetres or points; {x, ratio * x} gives them in that unit directly.
//
// The bars begin at 0 with the start character's first bar and end with the stop
// character's last bar; quiet zones and the human-readable line are the writer's.

// The ratio of a wide element to a narrow one: the range that Code 39 allows, and the
// default, which reads best.
inline constexpr double kMinRatio = 2.0;
inline constexpr double kMaxRatio = 3.0;
inline constexpr double kDefaultRatio = 3.0;

struct ElementWidths {
    double narrow = 1;
    double wide = kDefaultRatio;
};

// The widths on a grid of whole units (pixels, dots) for a narrow element of `narrow` (at
// least 1) units: the wide element is the whole number of units nearest `ratio` narrow
// ones (a half rounded up), and never less than 2 or more than 3 narrow ones.
ElementWidths WholeElementWidths(int narrow, double ratio);

struct SymbolBar {
    double x = 0;     // left edge
    double width = 0; // a narrow or a wide element
    friend bool operator==(const SymbolBar&, const SymbolBar&) = default;
};

// Every character has five bars (and four spaces).
inline constexpr std::size_t kBarsPerCharacter = 5;

struct SymbolBars {
    std::vector<SymbolBar> bars; // left to right, one per bar (kBarsPerCharacter a character)
    double width = 0;            // from the first bar's left edge to the last bar's right edge
};

// The width of a symbol of `characters` characters (at least 1), start and stop included:
// each has three wide and six narrow elements, and a narrow space separates each from the
// next. What LayStandardBars gives as the width, without laying the bars out.
double StandardSymbolWidth(std::size_t characters, const ElementWidths& widths);

// The bars of a symbol laid out from its characters (a StandardSymbol's Characters()):
// std::invalid_argument for a character that is not in the Code 39 table.
SymbolBars LayStandardBars(std::string_view characters, const ElementWidths& widths);
