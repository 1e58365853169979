#include "ComposeMonoBits.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "CCode39Symbol.h"
#include "Geometry.h"
#include "GlyphTable.h"
#include "MonoBits.h"

namespace {

// What a cell shows: glyph i of kGlyphs, or kBlankCell for a character without one.
constexpr int kBlankCell = static_cast<int>(kGlyphs.size());
constexpr int kCellKinds = kBlankCell + 1;

// Row k of a cell as MonoBits packs it (row k is glyph row 99 - k): column 0 in the top
// bit of the first of three bytes, 1 light, 0 dark.
constexpr std::array<std::uint8_t, 3> CellRow(int kind, int k) {
    const Glyph::RowBits dark =
        kind == kBlankCell ? 0 : kGlyphs[static_cast<std::size_t>(kind)].Row(kGlyphHeight - 1 - k);
    const Glyph::RowBits light = ~dark;
    return {static_cast<std::uint8_t>(light >> 16), static_cast<std::uint8_t>(light >> 8),
            static_cast<std::uint8_t>(light)};
}

// Whether row k equals row k - 1 in every kind of cell, and so in every symbol.
constexpr bool RepeatsRowBelow(int k) {
    for (int kind = 0; kind < kCellKinds; ++kind) {
        if (CellRow(kind, k) != CellRow(kind, k - 1)) {
            return false;
        }
    }
    return true;
}

// Consecutive rows that are alike in every symbol (the bars, the blank rows around the
// digits): only the first row of each run is composed cell by cell, the others are
// copies of it.
struct RowRun {
    int first;
    int count;
};

constexpr int kRunCount = [] {
    int runs = 1;
    for (int k = 1; k < kGlyphHeight; ++k) {
        runs += RepeatsRowBelow(k) ? 0 : 1;
    }
    return runs;
}();

constexpr auto kRowRuns = [] {
    std::array<RowRun, kRunCount> runs{};
    std::size_t run = 0;
    runs[0] = {0, 1};
    for (int k = 1; k < kGlyphHeight; ++k) {
        if (RepeatsRowBelow(k)) {
            ++runs[run].count;
        } else {
            runs[++run] = {k, 1};
        }
    }
    return runs;
}();

// The first row of every run for every two kinds of cell side by side: their six bytes
// and two more, so that two cells are stored with one 8-byte write whose last two bytes
// the next cells overwrite.
constexpr std::size_t kCellBytes = 3;
static_assert(kCellWidth == 8 * kCellBytes);
using PairBytes = std::array<std::uint8_t, 8>;

constexpr auto kPairRows = [] {
    std::array<std::array<std::array<PairBytes, kRunCount>, kCellKinds>, kCellKinds> rows{};
    for (int left = 0; left < kCellKinds; ++left) {
        for (int right = 0; right < kCellKinds; ++right) {
            for (std::size_t run = 0; run < kRowRuns.size(); ++run) {
                const auto l = CellRow(left, kRowRuns[run].first);
                const auto r = CellRow(right, kRowRuns[run].first);
                rows[static_cast<std::size_t>(left)][static_cast<std::size_t>(right)][run] = {
                    l[0], l[1], l[2], r[0], r[1], r[2], 0, 0};
            }
        }
    }
    return rows;
}();

// The kind of cell of every character, indexed by its byte value.
constexpr auto kCellKindOf = [] {
    std::array<std::uint8_t, 256> kinds{};
    for (int byte = 0; byte < 256; ++byte) {
        const int index = GlyphIndexOf(static_cast<char>(byte));
        kinds[static_cast<std::size_t>(byte)] =
            static_cast<std::uint8_t>(index < 0 ? kBlankCell : index);
    }
    return kinds;
}();

// Fills `total` bytes from `first` with copies of its first `filled` bytes, doubling the
// copied part each time: a few long copies in place of one per row.
void Replicate(std::uint8_t* first, std::size_t filled, std::size_t total) {
    while (filled < total) {
        const std::size_t part = std::min(filled, total - filled);
        std::memcpy(first + filled, first, part);
        filled += part;
    }
}

} // namespace

void ComposeMonoRows(std::string_view characters, int cells, std::uint8_t* rows) {
    if (cells < 1 || cells > kMaxSymbolLength) {
        return;
    }
    const auto stride = static_cast<std::size_t>(MonoStride(cells));
    std::array<std::uint8_t*, kRunCount> runRows;
    for (std::size_t run = 0; run < kRowRuns.size(); ++run) {
        runRows[run] = rows + static_cast<std::size_t>(kRowRuns[run].first) * stride;
    }

    // The first row of each run, two cells at a time from the left. The last one or two
    // cells are stored with only their bytes, which keeps the pad and the next row clear.
    const int length =
        static_cast<int>(std::min(characters.size(), static_cast<std::size_t>(cells)));
    const auto kindOf = [&](int i) {
        return i < length ? kCellKindOf[static_cast<unsigned char>(
                                characters[static_cast<std::size_t>(i)])]
                          : kBlankCell;
    };
    const auto store = [&]<std::size_t size>(int i) {
        const auto& pair =
            kPairRows[static_cast<std::size_t>(kindOf(i))]
                     [static_cast<std::size_t>(i + 1 < cells ? kindOf(i + 1) : kBlankCell)];
        const std::size_t at = kCellBytes * static_cast<std::size_t>(i);
        for (std::size_t run = 0; run < kRowRuns.size(); ++run) {
            std::memcpy(runRows[run] + at, pair[run].data(), size);
        }
    };
    int i = 0;
    for (; i + 2 < cells; i += 2) {
        store.template operator()<sizeof(PairBytes)>(i);
    }
    if (cells - i == 2) {
        store.template operator()<2 * kCellBytes>(i);
    } else {
        store.template operator()<kCellBytes>(i);
    }

    // Then each run's pad, and its other rows copied from the first.
    const std::size_t pixelBytes = kCellBytes * static_cast<std::size_t>(cells);
    for (std::size_t run = 0; run < kRowRuns.size(); ++run) {
        std::memset(runRows[run] + pixelBytes, 0, stride - pixelBytes);
        Replicate(runRows[run], stride, stride * static_cast<std::size_t>(kRowRuns[run].count));
    }
}

void ComposeMonoRows(const CCode39Symbol& symbol, int cells, std::uint8_t* rows) {
    ComposeMonoRows({symbol.Text(), static_cast<std::size_t>(symbol.Length())}, cells, rows);
}

void ComposeMonoBits(std::string_view characters, MonoBits& bits) {
    ComposeMonoRows(characters, bits.Width() / kCellWidth, bits.Bits());
}

void ComposeMonoBits(const CCode39Symbol& symbol, MonoBits& bits) {
    ComposeMonoRows(symbol, bits.Width() / kCellWidth, bits.Bits());
}
