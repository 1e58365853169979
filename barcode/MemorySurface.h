#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "BarcodeSurface.h"

// A BarcodeSurface held in memory: width x height pixels, all set to a fill colour when
// it is made. Declared final so that code handed a MemorySurface calls it directly.
class MemorySurface final : public BarcodeSurface {
public:
    MemorySurface(int width, int height, ColorRef fill);

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }

    void CopyGlyph(int x, int y, const Glyph& glyph) override;

    ColorRef GetPixel(int x, int y) const override {
        return Contains(x, y) ? m_pixels[Index(x, y)] : kWhite;
    }

    void SetPixel(int x, int y, ColorRef color) override {
        if (Contains(x, y)) {
            m_pixels[Index(x, y)] = color;
        }
    }

    // Row y's pixels from column 0, Width() of them, exactly what GetPixel gives and
    // SetPixel sets there; empty for a row outside the surface. Lets whole rows be
    // tinted and captured in loops that the compiler can vectorise.
    std::span<const ColorRef> Row(int y) const {
        return Contains(0, y) ? std::span(&m_pixels[Index(0, y)], RowLength())
                              : std::span<const ColorRef>();
    }
    std::span<ColorRef> Row(int y) {
        return Contains(0, y) ? std::span(&m_pixels[Index(0, y)], RowLength())
                              : std::span<ColorRef>();
    }

    // Rows y to y + count - 1, which lie one after the other in memory: Width() * count
    // pixels; empty unless all of them are inside the surface.
    std::span<const ColorRef> Rows(int y, int count) const {
        return count > 0 && Contains(0, y) && Contains(0, y + count - 1)
                   ? std::span(&m_pixels[Index(0, y)],
                               RowLength() * static_cast<std::size_t>(count))
                   : std::span<const ColorRef>();
    }

private:
    bool Contains(int x, int y) const {
        return static_cast<unsigned>(x) < static_cast<unsigned>(m_nWidth) &&
               static_cast<unsigned>(y) < static_cast<unsigned>(m_nHeight);
    }
    std::size_t RowLength() const { return static_cast<std::size_t>(m_nWidth); }
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_nWidth) +
               static_cast<std::size_t>(x);
    }

    int m_nWidth;
    int m_nHeight;
    std::vector<ColorRef> m_pixels;
};
