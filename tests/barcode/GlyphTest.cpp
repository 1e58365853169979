#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "barcode/Glyph.h"

namespace {

struct GlyphCase {
    char character;
    const char* barRow; // columns 0..23, '1' black
    int boxTop, boxBottom, boxLeft, boxRight;
    friend void PrintTo(const GlyphCase& x, std::ostream* os) {
        *os << '\'' << x.character << '\'';
    }
};

// The bar rows are written out from the Code 39 widths b1 s1 b2 s2 b3 s3 b4 s4 b5 and the
// 2-pixel gap: a narrow bar is "1", a wide one "1111", a narrow space "00", a wide one
// "00000". The box is where the human-readable character lies.
const GlyphCase kGlyphs[] = {
    // 1 2 1 5 4 2 4 2 1
    {'0', "100100000111100111100100", 78, 93, 4, 13},
    // 4 2 1 5 1 2 1 2 4
    {'1', "111100100000100100111100", 78, 93, 4, 10},
    // 1 2 4 5 1 2 1 2 4
    {'2', "100111100000100100111100", 78, 93, 4, 12},
    // 4 2 4 5 1 2 1 2 1
    {'3', "111100111100000100100100", 78, 93, 4, 13},
    // 1 2 1 5 4 2 1 2 4
    {'4', "100100000111100100111100", 78, 93, 4, 13},
    // 4 2 1 5 4 2 1 2 1
    {'5', "111100100000111100100100", 78, 93, 4, 12},
    // 1 2 4 5 4 2 1 2 1
    {'6', "100111100000111100100100", 79, 93, 3, 12},
    // 1 2 1 5 1 2 4 2 4
    {'7', "100100000100111100111100", 78, 93, 5, 13},
    // 4 2 1 5 1 2 4 2 1
    {'8', "111100100000100111100100", 78, 93, 4, 13},
    // 1 2 4 5 1 2 4 2 1
    {'9', "100111100000100111100100", 78, 93, 4, 13},
    // 1 5 1 2 4 2 4 2 1: the wide space comes first
    {'*', "100000100111100111100100", 81, 91, 4, 13},
};

std::string RowString(const Glyph& glyph, int row) {
    std::string s;
    for (int c = 0; c < kCellWidth; ++c) {
        s += glyph.IsBlack(c, row) ? '1' : '0';
    }
    return s;
}

class GlyphTest : public testing::TestWithParam<GlyphCase> {
protected:
    const Glyph& TheGlyph() const {
        const Glyph* glyph = FindGlyph(GetParam().character);
        EXPECT_NE(glyph, nullptr);
        return glyph != nullptr ? *glyph : GlyphSet()[0];
    }
};

TEST_P(GlyphTest, HasItsCharacter) { EXPECT_EQ(TheGlyph().Character(), GetParam().character); }

TEST_P(GlyphTest, BarRowsAreTheGoldenRow) {
    const Glyph& glyph = TheGlyph();
    for (int row = 0; row < kBarRows; ++row) {
        ASSERT_EQ(RowString(glyph, row), GetParam().barRow) << "row " << row;
    }
}

TEST_P(GlyphTest, BarRowHoldsTwoWideAndThreeNarrowBars) {
    int black = 0;
    for (int c = 0; c < kCellWidth; ++c) {
        black += TheGlyph().IsBlack(c, 0) ? 1 : 0;
    }
    EXPECT_EQ(black, 11);
}

TEST_P(GlyphTest, GapColumnsAreWhiteInEveryRow) {
    for (int row = 0; row < kGlyphHeight; ++row) {
        EXPECT_FALSE(TheGlyph().IsBlack(22, row)) << "row " << row;
        EXPECT_FALSE(TheGlyph().IsBlack(23, row)) << "row " << row;
    }
}

// The widths of the runs of one colour in a bar row, from column 0.
std::vector<int> Runs(const std::string& row) {
    std::vector<int> runs;
    for (std::size_t c = 0; c < row.size(); ++c) {
        if (c == 0 || row[c] != row[c - 1]) {
            runs.push_back(0);
        }
        ++runs.back();
    }
    return runs;
}

TEST_P(GlyphTest, FiveBarsFourSpacesAndTheGap) {
    const std::vector<int> runs = Runs(RowString(TheGlyph(), 0));
    ASSERT_EQ(runs.size(), 10u); // b1 s1 b2 s2 b3 s3 b4 s4 b5 gap
    int wideSpace = -1;
    for (std::size_t i = 0; i < 9; ++i) {
        if (i % 2 == 0) {
            EXPECT_TRUE(runs[i] == 1 || runs[i] == 4) << "bar " << i;
        } else if (runs[i] == 5) {
            EXPECT_EQ(wideSpace, -1) << "one wide space only";
            wideSpace = static_cast<int>(i);
        } else {
            EXPECT_EQ(runs[i], 2) << "space " << i;
        }
    }
    EXPECT_EQ(runs[9], 2) << "gap";
    // The wide space is s2 in a digit, s1 in the start/stop character.
    EXPECT_EQ(wideSpace, GetParam().character == '*' ? 1 : 3);
}

TEST_P(GlyphTest, LowerRowsAreWhiteOutsideTheCharacterBox) {
    const GlyphCase& g = GetParam();
    for (int row = kBarRows; row < kGlyphHeight; ++row) {
        for (int c = 0; c < kCellWidth; ++c) {
            const bool inBox =
                row >= g.boxTop && row <= g.boxBottom && c >= g.boxLeft && c <= g.boxRight;
            if (!inBox) {
                ASSERT_FALSE(TheGlyph().IsBlack(c, row)) << "column " << c << ", row " << row;
            }
        }
    }
}

TEST_P(GlyphTest, CharacterTouchesAllFourSidesOfItsBox) {
    const GlyphCase& g = GetParam();
    bool top = false, bottom = false, left = false, right = false;
    for (int row = g.boxTop; row <= g.boxBottom; ++row) {
        for (int c = g.boxLeft; c <= g.boxRight; ++c) {
            if (TheGlyph().IsBlack(c, row)) {
                top |= row == g.boxTop;
                bottom |= row == g.boxBottom;
                left |= c == g.boxLeft;
                right |= c == g.boxRight;
            }
        }
    }
    EXPECT_TRUE(top);
    EXPECT_TRUE(bottom);
    EXPECT_TRUE(left);
    EXPECT_TRUE(right);
}

TEST_P(GlyphTest, RowsAroundTheCharacterAreWhite) {
    for (int row : {75, 76, 77, 94, 95, 96, 97, 98, 99}) {
        EXPECT_EQ(RowString(TheGlyph(), row), std::string(24, '0')) << "row " << row;
    }
}

INSTANTIATE_TEST_SUITE_P(AllGlyphs, GlyphTest, testing::ValuesIn(kGlyphs),
                         [](const testing::TestParamInfo<GlyphCase>& info) {
                             return info.param.character == '*'
                                        ? std::string("Star")
                                        : std::string("Digit") + info.param.character;
                         });

TEST(GlyphSet, HoldsExactlyTheElevenGlyphs) {
    ASSERT_EQ(GlyphSet().size(), std::size(kGlyphs));
    std::set<char> characters;
    for (const Glyph& glyph : GlyphSet()) {
        EXPECT_EQ(FindGlyph(glyph.Character()), &glyph);
        characters.insert(glyph.Character());
    }
    EXPECT_EQ(characters.size(), 11u);
}

class NoGlyphTest : public testing::TestWithParam<char> {};

TEST_P(NoGlyphTest, HasNoGlyph) { EXPECT_EQ(FindGlyph(GetParam()), nullptr); }

// Other Code 39 characters, neighbours of the digits and "*" in ASCII, NUL, high bytes.
INSTANTIATE_TEST_SUITE_P(OtherCharacters, NoGlyphTest,
                         testing::Values('-', '.', '+', '/', 'A', ' ', '$', '%', '\0', ':', ')',
                                         '\x80', '\xFF'));

TEST(GlyphSet, NoOtherByteHasAGlyph) {
    int found = 0;
    for (int byte = 0; byte < 256; ++byte) {
        found += FindGlyph(static_cast<char>(byte)) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(found, 11);
}

} // namespace
