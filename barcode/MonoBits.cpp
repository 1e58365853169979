#include "MonoBits.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <new>

#include "BarcodeSurface.h"
#include "Geometry.h"
#include "MemorySurface.h"
#include "VectorClones.h"

bool MonoBits::Allocate(int n) {
    if (n < 1 || n > kMaxSymbolLength) {
        return false;
    }
    const std::int32_t width = kCellWidth * n;
    const std::int32_t stride = MonoStride(n);
    std::unique_ptr<std::uint8_t[]> buffer(
        new (std::nothrow) std::uint8_t[static_cast<std::size_t>(stride) * kGlyphHeight]);
    if (!buffer) {
        return false;
    }
    m_nWidth = width;
    m_nHeight = kGlyphHeight;
    m_nStride = stride;
    m_pBits = std::move(buffer);
    return true;
}

namespace {

// Packs pixel x of a row into bit 7 - x % 8 of byte x / 8, reading each pixel once
// through the surface; then zeroes the row's pad bytes.
template <class Surface>
void CaptureRow(const Surface& surface, int y, int firstByte, std::uint8_t* row,
                const MonoBits& bits) {
    const int dataBytes = bits.Width() / 8;
    for (int byte = firstByte; byte < dataBytes; ++byte) {
        unsigned packed = 0;
        for (int bit = 0; bit < 8; ++bit) {
            packed = packed << 1 | (IsLight(surface.GetPixel(byte * 8 + bit, y)) ? 1u : 0u);
        }
        row[byte] = static_cast<std::uint8_t>(packed);
    }
    std::memset(row + dataBytes, 0, static_cast<std::size_t>(bits.Stride() - dataBytes));
}

std::uint8_t* BufferRow(MonoBits& bits, int k) {
    return bits.Bits() + static_cast<std::size_t>(k) * static_cast<std::size_t>(bits.Stride());
}

int SurfaceRowOf(int k) { return kTopRow + kGlyphHeight - 1 - k; }

template <class Surface> void CaptureOn(const Surface& surface, MonoBits& bits) {
    for (int k = 0; k < bits.Height(); ++k) {
        CaptureRow(surface, SurfaceRowOf(k), 0, BufferRow(bits, k), bits);
    }
}

// Flags each pixel 1 when light (no zero among its red, green and blue bytes), 0 when
// dark. With the top byte set only those three can be zero, and the usual test for a
// zero byte in a word leaves no bit set exactly when none is. Plain 32-bit operations
// in one long loop, which the compiler vectorises.
ORVANE_VECTOR_CLONES void LightFlags(std::span<const ColorRef> pixels, std::uint8_t* flags) {
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::uint32_t v = pixels[i] | 0xFF000000u;
        flags[i] = ((v - 0x01010101u) & ~v & 0x80808080u) == 0 ? 1 : 0;
    }
}

// Multiplying eight flags (bytes of 0 or 1), read as one word, by this moves flag i to
// bit 7 - i of the top byte: no two of the shifted flags meet in one bit, so nothing
// carries.
constexpr std::uint64_t kGatherFlags =
    std::endian::native == std::endian::little ? 0x8040201008040201u : 0x0102040810204080u;

// Packs `bytes` bytes of a row from its pixels' flags, as CaptureRow does from the
// pixels: flag x goes to bit 7 - x % 8 of byte x / 8.
void GatherFlags(const std::uint8_t* flags, std::uint8_t* row, int bytes) {
    for (int byte = 0; byte < bytes; ++byte) {
        std::uint64_t eight;
        std::memcpy(&eight, flags + static_cast<std::size_t>(byte) * 8, sizeof eight);
        row[byte] = static_cast<std::uint8_t>((eight * kGatherFlags) >> 56);
    }
}

// Room for the flags of several rows at a time, so that they are made in long loops.
constexpr int kFlagBlock = 4096;
static_assert(kFlagBlock >= kCellWidth * kMaxSymbolLength);

} // namespace

void CaptureMonoBits(const BarcodeSurface& surface, MonoBits& bits) { CaptureOn(surface, bits); }

void CaptureMonoBits(const MemorySurface& surface, MonoBits& bits) {
    // The bytes whose eight pixels all lie inside the surface are packed from its rows,
    // through their flags; the rest (past its right edge, or a row it does not have)
    // pixel by pixel. When the surface is no wider than those bytes, the rows follow
    // one another in memory and are flagged several at a time.
    const int insideBytes = std::min(bits.Width(), surface.Width()) / 8;
    const int rowLength = insideBytes * 8;
    const int rowsAtOnce =
        surface.Width() == rowLength && rowLength > 0 ? kFlagBlock / rowLength : 1;
    std::array<std::uint8_t, kFlagBlock> flags;
    const int lastRow = SurfaceRowOf(0);
    for (int y = SurfaceRowOf(bits.Height() - 1); y <= lastRow; y += rowsAtOnce) {
        const int rows = std::min(rowsAtOnce, lastRow + 1 - y);
        const std::span<const ColorRef> pixels = surface.Rows(y, rows);
        for (int r = 0; r < rows; ++r) {
            const int k = lastRow - (y + r);
            std::uint8_t* row = BufferRow(bits, k);
            int packed = 0;
            if (!pixels.empty()) {
                if (r == 0) {
                    LightFlags(rowsAtOnce == 1 ? pixels.first(static_cast<std::size_t>(rowLength))
                                               : pixels,
                               flags.data());
                }
                GatherFlags(&flags[static_cast<std::size_t>(r * rowLength)], row, insideBytes);
                packed = insideBytes;
            }
            CaptureRow(surface, y + r, packed, row, bits);
        }
    }
}
