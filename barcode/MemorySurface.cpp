#include "MemorySurface.h"

#include <algorithm>
#include <array>

#include "Glyph.h"

namespace {

// The bit of a glyph row that holds column c: a table rather than a shift by c, so that
// the copy of a row vectorises without per-lane shifts.
constexpr std::array<Glyph::RowBits, kCellWidth> kColumnBits = [] {
    std::array<Glyph::RowBits, kCellWidth> bits{};
    for (int c = 0; c < kCellWidth; ++c) {
        bits[static_cast<std::size_t>(c)] = 1u << (kCellWidth - 1 - c);
    }
    return bits;
}();

// Copies columns first..end - 1 of a glyph row to row[x + first..x + end - 1].
void CopyGlyphRow(ColorRef* row, int x, Glyph::RowBits bits, int first, int end) {
    for (int c = first; c < end; ++c) {
        row[x + c] = (bits & kColumnBits[static_cast<std::size_t>(c)]) != 0 ? kBlack : kWhite;
    }
}

} // namespace

MemorySurface::MemorySurface(int width, int height, ColorRef fill)
    : m_nWidth(std::max(width, 0)), m_nHeight(std::max(height, 0)),
      m_pixels(static_cast<std::size_t>(m_nWidth) * static_cast<std::size_t>(m_nHeight), fill) {}

void MemorySurface::CopyGlyph(int x, int y, const Glyph& glyph) {
    // Clip the glyph's 24 x 100 block to the surface, then copy it row by row.
    const int firstColumn = std::max(0, -x);
    const int endColumn = std::min(kCellWidth, m_nWidth - x);
    const int firstRow = std::max(0, -y);
    const int endRow = std::min(kGlyphHeight, m_nHeight - y);
    const bool wholeRows = firstColumn == 0 && endColumn == kCellWidth;
    for (int r = firstRow; r < endRow; ++r) {
        ColorRef* row = m_pixels.data() + Index(0, y + r);
        if (wholeRows) {
            CopyGlyphRow(row, x, glyph.Row(r), 0, kCellWidth); // a fixed count: unrolled
        } else {
            CopyGlyphRow(row, x, glyph.Row(r), firstColumn, endColumn);
        }
    }
}
