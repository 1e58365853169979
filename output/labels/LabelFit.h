#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "LabelProduct.h"
#include "LabelSheet.h"

// The quiet zone on each side of a barcode on a label, in narrow bars: what scanners want.
inline constexpr int kLabelQuietZone = 10;
// The widest narrow bar chosen when none is given (mm): wider bars only cost room.
inline constexpr double kLargestLabelXdim = 0.25;

// A barcode's size in narrow bars (modules), quiet zones included.
struct BarcodeModules {
    long width = 0;
    long height = 0;
    friend bool operator==(const BarcodeModules&, const BarcodeModules&) = default;
};

// The barcode of a symbol of `characters` characters (start and stop included), with
// `quietZone` narrow bars of white on each side.
BarcodeModules LabelBarcodeModules(std::size_t characters, int quietZone = kLabelQuietZone);

// How a barcode is printed on each label of a product.
struct BarcodeFit {
    BarcodeModules modules; // the glyphs'; the standard symbol is not made of whole modules
    double xdim = 0;        // the narrow bar, mm
    double width = 0;       // mm, quiet zones included
    double height = 0;      // mm, the human-readable line included
    int dpi = 0;            // the printer's resolution; 0 when none is known
    int xdimDots = 0;       // the narrow bar in printer dots, when the resolution is known
    // The standard symbol's bars: their height in mm, and in whole dots of the printer.
    double barHeight = 0;
    long barHeightDots = 0;
};

// The label as messages name it: "Avery 5160 (66.68 x 25.4 mm, 1.5 mm margin)".
std::string LabelDescription(const LabelProduct& product);

// An xdim as messages give it, one a user can give back: rounded down to a thousandth of a
// millimetre, "0.222".
std::string XdimText(double xdim);

// "2 dots at 203 dpi"
std::string DotsText(long dots, int dpi);

// The barcode centred on a label, in millimetres on the page.
LabelRect BarcodeRect(const LabelRect& label, const BarcodeFit& fit);

// A rectangle in printer dots from the page's top left corner.
struct DotRect {
    long x = 0;
    long y = 0;
    long width = 0;
    long height = 0;
    friend bool operator==(const DotRect&, const DotRect&) = default;
};

// The barcode centred on a label in printer dots (`fit` has a resolution): its corner on
// the nearest dot, its size exactly its modules times the narrow bar's dots.
DotRect BarcodeDotRect(const LabelRect& label, const BarcodeFit& fit);
