#include <gtest/gtest.h>

#include <vector>

#include "RecordingSurface.h"
#include "barcode/CCode39Symbol.h"
#include "barcode/Glyph.h"
#include "barcode/MemorySurface.h"

namespace {

constexpr ColorRef kGrey = 0x00C0C0C0;

CCode39Symbol Symbol(const char* code, bool asterisks = false) {
    CCode39Symbol symbol;
    symbol.SetAsterisks(asterisks);
    symbol.SetText(code);
    return symbol;
}

// Whether cell i of the surface shows the glyph of `character` in black and white.
testing::AssertionResult CellShowsGlyph(const MemorySurface& surface, int cell, char character) {
    const Glyph& glyph = *FindGlyph(character);
    for (int r = 0; r < kGlyphHeight; ++r) {
        for (int c = 0; c < kCellWidth; ++c) {
            const ColorRef want = glyph.IsBlack(c, r) ? kBlack : kWhite;
            const ColorRef got = surface.GetPixel(cell * kCellWidth + c, r + 1);
            if (got != want) {
                return testing::AssertionFailure()
                       << "cell " << cell << " glyph '" << character << "' column " << c << " row "
                       << r << ": " << std::hex << got << " instead of " << want;
            }
        }
    }
    return testing::AssertionSuccess();
}

// Whether columns [first, end) of rows 0..100 all still hold `color`.
testing::AssertionResult ColumnsHold(const MemorySurface& surface, int first, int end,
                                     ColorRef color) {
    for (int y = 0; y < surface.Height(); ++y) {
        for (int x = first; x < end; ++x) {
            if (surface.GetPixel(x, y) != color) {
                return testing::AssertionFailure() << "(" << x << ", " << y << ") changed";
            }
        }
    }
    return testing::AssertionSuccess();
}

struct PixelCase {
    int x, y;
    ColorRef color;
};

TEST(Draw, DigitZeroOnAGreySurface) {
    MemorySurface surface(480, 101, kGrey);
    Symbol("0").Draw(surface);
    const PixelCase cases[] = {
        {0, 0, kGrey},    // row 0 is never drawn
        {0, 1, kBlack},   // first bar, glyph row 0
        {1, 1, kWhite},   // first space
        {22, 1, kWhite},  // the gap between characters
        {0, 100, kWhite}, // glyph row 99, below the human-readable character
        {24, 1, kGrey},   // right of the only cell
    };
    for (const PixelCase& c : cases) {
        EXPECT_EQ(surface.GetPixel(c.x, c.y), c.color) << "(" << c.x << ", " << c.y << ")";
    }
    EXPECT_TRUE(CellShowsGlyph(surface, 0, '0'));
    EXPECT_TRUE(ColumnsHold(surface, 24, 480, kGrey));
}

TEST(Draw, EveryGlyphLandsInItsCell) {
    MemorySurface surface(480, 101, kGrey);
    const char* text = "0123456789*";
    Symbol(text).Draw(surface);
    for (int i = 0; text[i] != '\0'; ++i) {
        EXPECT_TRUE(CellShowsGlyph(surface, i, text[i]));
    }
}

TEST(Draw, CharacterWithoutGlyphKeepsItsCell) {
    MemorySurface surface(480, 101, kGrey);
    Symbol("1-2").Draw(surface);
    EXPECT_TRUE(CellShowsGlyph(surface, 0, '1'));
    EXPECT_TRUE(ColumnsHold(surface, 24, 48, kGrey));
    EXPECT_TRUE(CellShowsGlyph(surface, 2, '2'));
}

TEST(Draw, TwoAsterisksFillColumnsZeroTo47) {
    MemorySurface surface(480, 101, kGrey);
    Symbol("", true).Draw(surface);
    EXPECT_TRUE(CellShowsGlyph(surface, 0, '*'));
    EXPECT_TRUE(CellShowsGlyph(surface, 1, '*'));
    for (int x = 0; x < 48; ++x) {
        EXPECT_EQ(surface.GetPixel(x, 0), kGrey) << x;
    }
    EXPECT_TRUE(ColumnsHold(surface, 48, 480, kGrey));
}

TEST(Draw, ShorterSymbolLeavesTheOldCellsToItsRight) {
    MemorySurface surface(480, 101, kGrey);
    Symbol("123456").Draw(surface);
    Symbol("78").Draw(surface);
    const char* expected = "783456";
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(CellShowsGlyph(surface, i, expected[i]));
    }
}

TEST(Draw, CopiesOneGlyphPerDrawableCharacterAndNothingElse) {
    RecordingSurface surface(480, 101, kGrey);
    Symbol("1a2", true).Draw(surface);
    const std::vector<RecordingSurface::GlyphCopy> expected{
        {0, 1, '*'}, {24, 1, '1'}, {72, 1, '2'}, {96, 1, '*'}};
    EXPECT_EQ(surface.Copies(), expected);
    EXPECT_TRUE(surface.Reads().empty());
    EXPECT_TRUE(surface.Writes().empty());
}

TEST(Draw, EmptySymbolDrawsNothing) {
    RecordingSurface surface(480, 101, kGrey);
    CCode39Symbol().Draw(surface);
    Symbol("").Draw(surface);
    EXPECT_TRUE(surface.Copies().empty());
    EXPECT_TRUE(surface.Reads().empty());
    EXPECT_TRUE(surface.Writes().empty());
}

TEST(Draw, NarrowAndShortSurfacesClip) {
    // The last cell is cut after 4 columns and the glyphs after 59 rows.
    MemorySurface surface(52, 60, kGrey);
    Symbol("*12").Draw(surface);
    const Glyph& two = *FindGlyph('2');
    for (int y = 1; y < 60; ++y) {
        for (int c = 0; c < 4; ++c) {
            ASSERT_EQ(surface.GetPixel(48 + c, y), two.IsBlack(c, y - 1) ? kBlack : kWhite);
        }
    }
    EXPECT_EQ(surface.GetPixel(0, 0), kGrey);
}

} // namespace
