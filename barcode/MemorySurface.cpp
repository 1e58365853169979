#include "MemorySurface.h"

#include <algorithm>

#include "Glyph.h"

MemorySurface::MemorySurface(int width, int height, ColorRef fill)
    : m_nWidth(std::max(width, 0)), m_nHeight(std::max(height, 0)),
      m_pixels(static_cast<std::size_t>(m_nWidth) * static_cast<std::size_t>(m_nHeight), fill) {}

void MemorySurface::CopyGlyph(int x, int y, const Glyph& glyph) {
    // Clip the glyph's 24 x 100 block to the surface, then copy it row by row.
    const int firstColumn = std::max(0, -x);
    const int endColumn = std::min(kCellWidth, m_nWidth - x);
    const int firstRow = std::max(0, -y);
    const int endRow = std::min(kGlyphHeight, m_nHeight - y);
    for (int r = firstRow; r < endRow; ++r) {
        const Glyph::RowBits bits = glyph.Row(r);
        ColorRef* row = m_pixels.data() + Index(0, y + r);
        for (int c = firstColumn; c < endColumn; ++c) {
            row[x + c] = (bits >> (kCellWidth - 1 - c) & 1u) != 0 ? kBlack : kWhite;
        }
    }
}
