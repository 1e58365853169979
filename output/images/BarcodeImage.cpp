#include "BarcodeImage.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "PixelRuns.h"
#include "barcode/MonoBits.h"

namespace {

// Sets `count` pixels of a zeroed row to light, from pixel `from` on.
void SetLight(std::uint8_t* row, int from, int count) {
    if (count <= 0) {
        return;
    }
    const int end = from + count;
    const int firstWhole = (from + 7) / 8;
    const int lastWhole = end / 8; // one past the last whole byte
    if (firstWhole > lastWhole) {  // inside one byte
        row[from / 8] |= static_cast<std::uint8_t>((0xFFu >> (from % 8)) & ~(0xFFu >> (end % 8)));
        return;
    }
    if (from % 8 != 0) {
        row[from / 8] |= static_cast<std::uint8_t>(0xFFu >> (from % 8));
    }
    std::memset(row + firstWhole, 0xFF, static_cast<std::size_t>(lastWhole - firstWhole));
    if (end % 8 != 0) {
        row[lastWhole] |= static_cast<std::uint8_t>(~(0xFFu >> (end % 8)));
    }
}

// Sets `count` pixels of a row to dark, from pixel `from` on: the bytes wholly inside at
// once, the partial ones at either end through a mask (most runs of text are a few pixels).
void SetDark(std::uint8_t* row, std::int64_t from, std::int64_t count) {
    if (count <= 0) {
        return;
    }
    const std::int64_t first = from / 8;
    const std::int64_t last = (from + count - 1) / 8;
    // The row's leftmost pixel is a byte's top bit.
    const auto head = static_cast<std::uint8_t>(0xFFu >> (from % 8));
    const auto tail = static_cast<std::uint8_t>(0xFFu << (7 - (from + count - 1) % 8));
    if (first == last) {
        row[first] &= static_cast<std::uint8_t>(~(head & tail));
        return;
    }
    row[first] &= static_cast<std::uint8_t>(~head);
    std::memset(row + first + 1, 0, static_cast<std::size_t>(last - first - 1));
    row[last] &= static_cast<std::uint8_t>(~tail);
}

// Makes one image row from a symbol row: the left quiet zone, each symbol pixel `scale`
// pixels wide, the right quiet zone. The row is zero (dark); the light stretches between
// the dark runs, quiet zones included, are set.
void ScaleRow(const std::uint8_t* source, int sourceWidth, ImageGeometry geometry,
              std::uint8_t* row) {
    const int scale = geometry.scale;
    const int quiet = geometry.quietZone * scale;
    int lightFrom = 0; // image pixel where the light stretch in progress began
    ForEachDarkRun(source, sourceWidth, [&](int begin, int end) {
        SetLight(row, lightFrom, quiet + begin * scale - lightFrom);
        lightFrom = quiet + end * scale;
    });
    SetLight(row, lightFrom, 2 * quiet + sourceWidth * scale - lightFrom);
}

} // namespace

BarcodeImage::BarcodeImage(std::int32_t width, std::int32_t height) {
    if (width < 1 || height < 1 ||
        static_cast<std::int64_t>(width) * static_cast<std::int64_t>(height) > kMaxPixels) {
        throw std::invalid_argument("image size out of range");
    }
    m_width = width;
    m_height = height;
    m_stride = (m_width + 31) / 32 * 4;
    m_ownRows.reset(new std::uint8_t[Size()]);
    m_bits = m_ownRows.get();
    for (std::int32_t k = 0; k < m_height; ++k) {
        std::uint8_t* row = m_ownRows.get() + static_cast<std::size_t>(k) * m_stride;
        std::memset(row, 0, static_cast<std::size_t>(m_stride)); // the padding stays zero
        SetLight(row, 0, m_width);
    }
}

void BarcodeImage::Darken(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height) {
    const std::int64_t left = std::max<std::int64_t>(x, 0);
    const std::int64_t right = std::min<std::int64_t>(x + width, m_width);
    const std::int64_t top = std::max<std::int64_t>(y, 0);
    const std::int64_t bottom = std::min<std::int64_t>(y + height, m_height);
    for (std::int64_t row = top; row < bottom && left < right; ++row) {
        // Rows are stored bottom-up.
        SetDark(m_ownRows.get() + static_cast<std::size_t>(m_height - 1 - row) * m_stride, left,
                right - left);
    }
}

void BarcodeImage::DarkenColumns(std::int64_t y, std::int64_t height,
                                 const std::vector<ColumnSpan>& columns) {
    const std::int64_t top = std::max<std::int64_t>(y, 0);
    const std::int64_t bottom = std::min<std::int64_t>(y + height, m_height);
    if (top >= bottom) {
        return;
    }
    // One row with every column darkened, and the bytes it touches.
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(m_stride), 0xFF);
    std::int64_t firstByte = m_stride;
    std::int64_t endByte = 0;
    for (const ColumnSpan& span : columns) {
        const std::int64_t left = std::max<std::int64_t>(span.from, 0);
        const std::int64_t right = std::min<std::int64_t>(span.to, m_width);
        if (left < right) {
            SetDark(mask.data(), left, right - left);
            firstByte = std::min(firstByte, left / 8);
            endByte = std::max(endByte, (right + 7) / 8);
        }
    }
    for (std::int64_t row = top; row < bottom; ++row) {
        // Rows are stored bottom-up.
        std::uint8_t* bytes =
            m_ownRows.get() + static_cast<std::size_t>(m_height - 1 - row) * m_stride;
        for (std::int64_t k = firstByte; k < endByte; ++k) {
            bytes[k] &= mask[static_cast<std::size_t>(k)];
        }
    }
}

BarcodeImage::BarcodeImage(const MonoBits& bits, ImageGeometry geometry) {
    if (geometry.scale < 1 || geometry.scale > kMaxScale) {
        throw std::invalid_argument("scale out of range");
    }
    if (geometry.quietZone < 0 || geometry.quietZone > kMaxQuietZone) {
        throw std::invalid_argument("quiet zone out of range");
    }
    if (geometry == ImageGeometry{}) {
        m_width = bits.Width();
        m_height = bits.Height();
        m_stride = bits.Stride();
        m_bits = bits.Bits();
        return;
    }
    const int scale = geometry.scale;
    m_width = (bits.Width() + 2 * geometry.quietZone) * scale;
    m_height = bits.Height() * scale;
    m_stride = (m_width + 31) / 32 * 4;
    m_ownRows.reset(new std::uint8_t[Size()]()); // zero: dark, and the padding
    m_bits = m_ownRows.get();

    const auto stride = static_cast<std::size_t>(m_stride);
    const auto sourceStride = static_cast<std::size_t>(bits.Stride());
    for (int k = 0; k < bits.Height(); ++k) {
        const std::uint8_t* source = bits.Bits() + k * sourceStride;
        std::uint8_t* first = m_ownRows.get() + static_cast<std::size_t>(k * scale) * stride;
        // Most rows of a barcode repeat the one before (the bars run down the symbol).
        if (k > 0 && std::memcmp(source, source - sourceStride, sourceStride) == 0) {
            std::memcpy(first, first - stride, stride);
        } else {
            ScaleRow(source, bits.Width(), geometry, first);
        }
        for (int copy = 1; copy < scale; ++copy) {
            std::memcpy(first + copy * stride, first, stride);
        }
    }
}
