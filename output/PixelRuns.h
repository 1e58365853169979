#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>

// Runs of equal pixels in a packed 1-bit row: the leftmost pixel in the top bit of the
// first byte, 1 light and 0 dark.

inline bool IsLightPixel(const std::uint8_t* row, int x) {
    return (row[x / 8] >> (7 - x % 8) & 1u) != 0;
}

// The first pixel after x whose value differs from pixel x's, or width when the run
// reaches the end of the row. Whole bytes of the run are skipped at once.
inline int RunEnd(const std::uint8_t* row, int width, int x) {
    const unsigned fill = IsLightPixel(row, x) ? 0xFFu : 0x00u;
    int byte = x / 8;
    unsigned differing = (row[byte] ^ fill) & (0xFFu >> (x % 8));
    while (differing == 0) {
        ++byte;
        if (byte * 8 >= width) {
            return width;
        }
        differing = row[byte] ^ fill;
    }
    return std::min(width, byte * 8 + std::countl_zero(static_cast<std::uint8_t>(differing)));
}
