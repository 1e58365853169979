#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "barcode/BarColor.h"

class MonoBits;

// A rectangle of dark pixels, in pixels, with y counted down from the top row.
struct BarRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const BarRect&, const BarRect&) = default;
};

// The dark pixels of the symbol as rectangles: each horizontal run of dark pixels in a row,
// merged with the runs straight below it that begin and end at exactly the same columns.
// Bars become single rectangles and every other pixel stays exact. Ordered by top row,
// then by left column.
std::vector<BarRect> MergedBarRects(const MonoBits& bits);

// The barcode as a vector drawing: its bars on a white page of the symbol plus its quiet
// zones, each pixel `pixelMm` millimetres square.
struct VectorBarcode {
    std::int32_t width = 0;  // pixels across, quiet zones included
    std::int32_t height = 0; // pixels down
    double pixelMm = 0;      // millimetres per pixel, across and down
    BarColor color = BarColor::Black;
    std::vector<BarRect> bars; // in the page's pixels
    std::string title;         // the document's title: the code

    double WidthMm() const { return width * pixelMm; }
    double HeightMm() const { return height * pixelMm; }
};

// The vector drawing of the symbol with `quietZone` pixels of white left and right.
VectorBarcode MakeVectorBarcode(const MonoBits& bits, int quietZone, double pixelMm, BarColor color,
                                std::string title);
