#include "TintBars.h"

#include "BarcodeSurface.h"
#include "Geometry.h"
#include "MemorySurface.h"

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

} // namespace

void TintBars(BarcodeSurface& surface, int length, BarColor color) {
    TintBarsOn(surface, length, color);
}

void TintBars(MemorySurface& surface, int length, BarColor color) {
    TintBarsOn(surface, length, color);
}
