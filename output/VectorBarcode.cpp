#include "VectorBarcode.h"

#include <algorithm>
#include <cstring>
#include <tuple>
#include <utility>

#include "PixelRuns.h"
#include "barcode/MonoBits.h"

std::vector<BarRect> MergedBarRects(const MonoBits& bits) {
    std::vector<BarRect> done;
    std::vector<BarRect> open; // reaching down to the row above, left to right
    std::vector<BarRect> next;
    done.reserve(512); // a 20-character symbol has about 300
    const auto stride = static_cast<std::size_t>(bits.Stride());
    const std::uint8_t* above = nullptr;
    for (int y = 0; y < bits.Height(); ++y) {
        // MonoBits rows are bottom-up.
        const std::uint8_t* row =
            bits.Bits() + static_cast<std::size_t>(bits.Height() - 1 - y) * stride;
        // Most rows repeat the one above (the bars run down the symbol): every run goes on.
        if (above != nullptr && std::memcmp(row, above, stride) == 0) {
            for (BarRect& rect : open) {
                ++rect.height;
            }
            continue;
        }
        above = row;
        std::size_t matched = 0; // the open rectangles before this are decided
        ForEachDarkRun(row, bits.Width(), [&](int begin, int end) {
            while (matched < open.size() && open[matched].x < begin) {
                done.push_back(open[matched++]);
            }
            if (matched < open.size() && open[matched].x == begin &&
                open[matched].width == end - begin) {
                BarRect& grown = open[matched++];
                ++grown.height;
                next.push_back(grown);
            } else {
                next.push_back({begin, y, end - begin, 1});
            }
        });
        done.insert(done.end(), open.begin() + static_cast<std::ptrdiff_t>(matched), open.end());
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
