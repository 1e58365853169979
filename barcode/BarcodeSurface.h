#pragma once

#include "ColorRef.h"

class Glyph;

// Something the barcode is drawn on, read back from and tinted on, one pixel at a time.
// Coordinates are pixels, (0, 0) at the top-left, x to the right and y downwards.
class BarcodeSurface {
public:
    virtual ~BarcodeSurface() = default;

    // Copies the whole glyph with its top-left pixel at (x, y): black pixels become
    // kBlack, white ones kWhite. Pixels outside the surface are dropped.
    virtual void CopyGlyph(int x, int y, const Glyph& glyph) = 0;

    // The pixel at (x, y). Outside the surface: a colour whose red, green and blue bytes
    // are all non-zero, which the tint and the capture treat as white.
    virtual ColorRef GetPixel(int x, int y) const = 0;

    // Sets the pixel at (x, y); does nothing outside the surface.
    virtual void SetPixel(int x, int y, ColorRef color) = 0;

protected:
    BarcodeSurface() = default;
    BarcodeSurface(const BarcodeSurface&) = default;
    BarcodeSurface& operator=(const BarcodeSurface&) = default;
};
