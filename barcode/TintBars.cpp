#include "TintBars.h"

#include <algorithm>

#include "BarcodeSurface.h"
#include "Geometry.h"
#include "MemorySurface.h"
#include "VectorClones.h"

namespace {

template <class Surface> void TintBarsOn(Surface& surface, int length, BarColor color) {
    const std::optional<ColorRef> tint = TintOf(color);
    if (!tint) {
        return;
    }
    const int width = kCellWidth * length;
    for (int y = kTopRow + kGlyphHeight - 1; y >= kTopRow; --y) {
        for (int x = 0; x < width; ++x) {
            if (RedOf(surface.GetPixel(x, y)) == 0) {
                surface.SetPixel(x, y, *tint);
            }
        }
    }
}

// One row of the tint: reads every pixel once and writes only those it recolours.
ORVANE_VECTOR_CLONES void TintRow(ColorRef* pixels, int count, ColorRef tint) {
    for (int x = 0; x < count; ++x) {
        if (RedOf(pixels[x]) == 0) {
            pixels[x] = tint;
        }
    }
}

} // namespace

void TintBars(BarcodeSurface& surface, int length, BarColor color) {
    TintBarsOn(surface, length, color);
}

void TintBars(MemorySurface& surface, int length, BarColor color) {
    const std::optional<ColorRef> tint = TintOf(color);
    if (!tint) {
        return;
    }
    // Pixels outside the surface read as white, whose red byte is not 0: only the part
    // of each row inside the surface can change.
    const int width = std::min(kCellWidth * length, surface.Width());
    for (int y = kTopRow + kGlyphHeight - 1; y >= kTopRow; --y) {
        const std::span<ColorRef> row = surface.Row(y);
        if (!row.empty()) {
            TintRow(row.data(), width, *tint);
        }
    }
}
