#include "VectorBarcode.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "PixelRuns.h"
#include "barcode/MonoBits.h"

std::vector<BarRect> MergedBarRects(const MonoBits& bits) {
    std::vector<BarRect> done;
    std::vector<BarRect> open; // reaching down to the row above, left to right
    std::vector<BarRect> next;
    const int width = bits.Width();
    for (int y = 0; y < bits.Height(); ++y) {
        // MonoBits rows are bottom-up.
        const std::uint8_t* row =
            bits.Bits() + static_cast<std::size_t>(bits.Height() - 1 - y) * bits.Stride();
        std::size_t above = 0;
        for (int x = 0; x < width;) {
            const int end = RunEnd(row, width, x);
            if (!IsLightPixel(row, x)) {
                while (above < open.size() && open[above].x < x) {
                    done.push_back(open[above++]);
                }
                if (above < open.size() && open[above].x == x && open[above].width == end - x) {
                    BarRect& grown = open[above++];
                    ++grown.height;
                    next.push_back(grown);
                } else {
                    next.push_back({x, y, end - x, 1});
                }
            }
            x = end;
        }
        done.insert(done.end(), open.begin() + static_cast<std::ptrdiff_t>(above), open.end());
        open.swap(next);
        next.clear();
    }
    done.insert(done.end(), open.begin(), open.end());
    std::ranges::sort(done, [](const BarRect& a, const BarRect& b) {
        return std::tie(a.y, a.x) < std::tie(b.y, b.x);
    });
    return done;
}

VectorBarcode MakeVectorBarcode(const MonoBits& bits, int quietZone, double pixelMm, BarColor color,
                                std::string title) {
    VectorBarcode barcode;
    barcode.width = bits.Width() + 2 * quietZone;
    barcode.height = bits.Height();
    barcode.pixelMm = pixelMm;
    barcode.color = color;
    barcode.bars = MergedBarRects(bits);
    for (BarRect& bar : barcode.bars) {
        bar.x += quietZone;
    }
    barcode.title = std::move(title);
    return barcode;
}
