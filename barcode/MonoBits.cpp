#include "MonoBits.h"

#include <cstring>
#include <new>

#include "BarcodeSurface.h"
#include "Geometry.h"
#include "MemorySurface.h"

bool MonoBits::Allocate(int n) {
    if (n < 1 || n > kMaxSymbolLength) {
        return false;
    }
    const std::int32_t width = kCellWidth * n;
    const std::int32_t stride = (width + 31) / 32 * 4;
    std::unique_ptr<std::uint8_t[]> buffer(new (std::nothrow)
                                               std::uint8_t[static_cast<std::size_t>(stride) *
                                                            kGlyphHeight]);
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

template <class Surface> void CaptureOn(const Surface& surface, MonoBits& bits) {
    const int dataBytes = bits.Width() / 8;
    for (int k = 0; k < bits.Height(); ++k) {
        const int y = kTopRow + kGlyphHeight - 1 - k;
        std::uint8_t* row = bits.Bits() + static_cast<std::size_t>(k) * bits.Stride();
        for (int byte = 0; byte < dataBytes; ++byte) {
            unsigned packed = 0;
            for (int bit = 0; bit < 8; ++bit) {
                packed = packed << 1 | (IsLight(surface.GetPixel(byte * 8 + bit, y)) ? 1u : 0u);
            }
            row[byte] = static_cast<std::uint8_t>(packed);
        }
        std::memset(row + dataBytes, 0, static_cast<std::size_t>(bits.Stride() - dataBytes));
    }
}

} // namespace

void CaptureMonoBits(const BarcodeSurface& surface, MonoBits& bits) { CaptureOn(surface, bits); }

void CaptureMonoBits(const MemorySurface& surface, MonoBits& bits) { CaptureOn(surface, bits); }
