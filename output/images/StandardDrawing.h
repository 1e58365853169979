#pragma once

#include <optional>
#include <string_view>

#include "VectorBarcode.h"
#include "barcode/StandardBars.h"

// How the standard symbol looks besides its narrow bar: --ratio, --height, --no-text.
struct StandardLook {
    double ratio = kDefaultRatio;
    std::optional<double> heightMm; // the bars' height; chosen when not given
    bool text = true;               // the human-readable line below the bars
};

// Unless their height is given, the bars are 15 % of the symbol's width high, and never
// less than 6.35 mm, the least that scanners are made for.
inline constexpr double kBarHeightShare = 0.15;
inline constexpr double kMinBarHeightMm = 6.35;
// The lowest and the highest bars that can be asked for (mm): below 5 mm a hand
// scanner's line must be aimed within a few millimetres to cross every bar.
inline constexpr double kMinAskedBarHeightMm = 5;
inline constexpr double kMaxBarHeightMm = 1000;

// The human-readable line, in narrow bars: its font size (the em), its baseline below the
// bars, and all the height it takes below them, room for descenders included.
inline constexpr double kTextSize = 10;
inline constexpr double kTextBaseline = 9;
inline constexpr double kTextHeight = 12;

// The bars' height for a symbol whose bars are `barsWidth` wide, both in a unit of
// `unitMm` millimetres: the height the look asks for, else kBarHeightShare of the width and
// at least kMinBarHeightMm.
double StandardBarHeight(double barsWidth, double unitMm, const StandardLook& look);

// The height the human-readable line takes below the bars, for a narrow bar of `narrow`
// units: kTextHeight narrow bars, none without text.
double StandardTextHeight(double narrow, bool text);

// The standard symbol drawn in the unit of `widths`, on a page of its bars with
// `quietZone` units of white left and right: the bars `barHeight` units high from the top,
// the human-readable line `text` (a StandardSymbol's Text) centred below them when it is
// not empty. Whole
// widths, heights and quiet zones give every edge and the line's baseline on whole units.
// Sets the drawing and its size; its unit's millimetres, colour and title are the
// caller's.
// `characters` are the symbol's (a StandardSymbol's Characters()).
VectorBarcode DrawStandardSymbol(std::string_view characters, std::string_view text,
                                 const ElementWidths& widths, double barHeight, double quietZone);
