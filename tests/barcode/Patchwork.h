#pragma once

#include <iterator>

#include "barcode/MemorySurface.h"

// A 490 x 103 surface of assorted colours, light and dark, also beyond the barcode
// area, the same on every call.
inline MemorySurface Patchwork(int width = 490, int height = 103) {
    constexpr ColorRef kColours[] = {0x00000000, 0x00FFFFFF, 0x000000FF, 0x0000A500, 0x00FF0000,
                                     0x00C0C0C0, 0xFF000000, 0x0000FFFF, 0x00010101};
    MemorySurface surface(width, height, kWhite);
    unsigned state = 12345;
    for (int y = 0; y < surface.Height(); ++y) {
        for (int x = 0; x < surface.Width(); ++x) {
            state = state * 1103515245u + 12345u;
            surface.SetPixel(x, y, kColours[(state >> 16) % std::size(kColours)]);
        }
    }
    return surface;
}
