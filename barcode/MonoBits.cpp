#include "MonoBits.h"

#include <algorithm>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "BarcodeSurface.h"
#include "Geometry.h"
#include "MemorySurface.h"

bool MonoBits::Allocate(int n) {
    if (n < 1 || n > kMaxSymbolLength) {
        return false;
    }
    const std::int32_t width = kCellWidth * n;
    const std::int32_t stride = (width + 31) / 32 * 4;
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

int SurfaceRowOf(int k) {
    return kTopRow + kGlyphHeight - 1 - k;
}

template <class Surface> void CaptureOn(const Surface& surface, MonoBits& bits) {
    for (int k = 0; k < bits.Height(); ++k) {
        CaptureRow(surface, SurfaceRowOf(k), 0, BufferRow(bits, k), bits);
    }
}

#if defined(__SSE2__)
// Four pixels held in memory as four lanes, all ones for a light pixel and zero for a
// dark one: no zero among their red, green and blue bytes.
__m128i LightLanes(const ColorRef* pixels) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i zeroBytes =
        _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels)), zero);
    return _mm_cmpeq_epi32(_mm_and_si128(zeroBytes, _mm_set1_epi32(0x00FFFFFF)), zero);
}

// The same packing as CaptureRow for `bytes` bytes of pixels held in memory, eight
// pixels at a time: their lanes are put in reverse order, narrowed to bytes, and their
// top bits gathered, so that the first pixel lands in bit 7.
void PackPixels(const ColorRef* pixels, std::uint8_t* row, int bytes) {
    constexpr int kReverse = _MM_SHUFFLE(0, 1, 2, 3);
    for (int byte = 0; byte < bytes; ++byte, pixels += 8) {
        const __m128i first = _mm_shuffle_epi32(LightLanes(pixels), kReverse);
        const __m128i second = _mm_shuffle_epi32(LightLanes(pixels + 4), kReverse);
        const __m128i words = _mm_packs_epi32(second, first);
        row[byte] = static_cast<std::uint8_t>(_mm_movemask_epi8(_mm_packs_epi16(words, words)));
    }
}
#else
// The same packing as CaptureRow for `bytes` bytes of pixels held in memory.
void PackPixels(const ColorRef* pixels, std::uint8_t* row, int bytes) {
    for (int byte = 0; byte < bytes; ++byte, pixels += 8) {
        unsigned packed = 0;
        for (int bit = 0; bit < 8; ++bit) {
            packed = packed << 1 | (IsLight(pixels[bit]) ? 1u : 0u);
        }
        row[byte] = static_cast<std::uint8_t>(packed);
    }
}
#endif

} // namespace

void CaptureMonoBits(const BarcodeSurface& surface, MonoBits& bits) {
    CaptureOn(surface, bits);
}

void CaptureMonoBits(const MemorySurface& surface, MonoBits& bits) {
    // The bytes whose eight pixels all lie inside the surface are packed straight from
    // its rows; the rest (past its right edge, or a row it does not have) pixel by pixel.
    const int insideBytes = std::min(bits.Width(), surface.Width()) / 8;
    for (int k = 0; k < bits.Height(); ++k) {
        const int y = SurfaceRowOf(k);
        std::uint8_t* row = BufferRow(bits, k);
        const std::span<const ColorRef> pixels = surface.Row(y);
        const int packed = pixels.empty() ? 0 : insideBytes;
        PackPixels(pixels.data(), row, packed);
        CaptureRow(surface, y, packed, row, bits);
    }
}
