// Lines of text set into 1-bit images in DejaVu Sans: centred on their point of the
// baseline, at whole pixels, the same on any thread; font families found by name, with the
// characters each has; lines measured as they are set.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "output/images/BarcodeImage.h"
#include "output/images/Drawing.h"
#include "output/images/EncodeError.h"
#include "platform/cairo/CairoFonts.h"
#include "platform/cairo/CairoText.h"
#include "platform/cairo/ShapedText.h"

namespace {

// The dark pixels of an image, top-down, as their box: left, top, right and bottom, inclusive.
struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int count = 0;
};

Ink InkOf(const BarcodeImage& image) {
    Ink ink;
    for (int y = 0; y < image.Height(); ++y) {
        const std::uint8_t* row = image.Row(image.Height() - 1 - y);
        for (int x = 0; x < image.Width(); ++x) {
            if ((row[x / 8] >> (7 - x % 8) & 1) == 0) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
                ++ink.count;
            }
        }
    }
    return ink;
}

std::vector<std::uint8_t> Rows(const BarcodeImage& image) {
    return {image.Bits(), image.Bits() + image.Size()};
}

// The capitals and digits of DejaVu Sans stand on the baseline, 0.73 em high; the line is
// centred on its point.
TEST(CairoTextRasterizer, CentredOnItsPointStandingOnTheBaseline) {
    CairoTextRasterizer text;
    for (const std::string line : {"*A*", "*IT-00042*", "I", "*WWW%%%*"}) {
        SCOPED_TRACE(line);
        BarcodeImage image(300, 60);
        text.Rasterize({line, 150, 40, 20}, image);
        const Ink ink = InkOf(image);
        ASSERT_GT(ink.count, 0);
        EXPECT_NEAR((ink.left + ink.right) / 2.0, 150, 2.5);
        EXPECT_EQ(ink.bottom, 39) << "on the baseline";
        EXPECT_NEAR(40 - ink.top, 0.73 * 20, 2);
    }
}

TEST(CairoTextRasterizer, BlanksSetNothingAndWhatFallsOutsideIsLeftOut) {
    CairoTextRasterizer text;
    BarcodeImage image(40, 20);
    text.Rasterize({"   ", 20, 15, 12}, image);
    EXPECT_EQ(InkOf(image).count, 0);
    text.Rasterize({"*WIDE TEXT*", 20, 15, 12}, image);
    const Ink ink = InkOf(image);
    EXPECT_EQ(ink.left, 0);
    EXPECT_EQ(ink.right, 39);
}

TEST(CairoTextRasterizer, TheSameOnSeveralThreadsAtOnce) {
    CairoTextRasterizer text;
    BarcodeImage alone(200, 40);
    text.Rasterize({"*A-03-17*", 100, 30, 16}, alone);
    std::vector<std::unique_ptr<BarcodeImage>> images;
    for (int i = 0; i < 8; ++i) {
        images.push_back(std::make_unique<BarcodeImage>(200, 40));
    }
    std::vector<std::thread> threads;
    for (const auto& image : images) {
        threads.emplace_back([&text, &image = *image] {
            for (int i = 0; i < 20; ++i) {
                text.Rasterize({"*A-03-17*", 100, 30, 16}, image);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const auto& image : images) {
        EXPECT_EQ(Rows(*image), Rows(alone));
    }
}

TEST(CairoTextRasterizer, TextThatIsNoUtf8IsRefused) {
    CairoTextRasterizer text;
    BarcodeImage image(40, 20);
    EXPECT_THROW(text.Rasterize({"A\xFF", 20, 15, 12}, image), EncodeError);
}

// Families by their installed names in any letter case; an unknown one refused by name,
// never replaced by fontconfig's stand-in. DejaVu Sans has Latin letters with accents but
// no CJK ideographs; Noto Sans CJK JP (fonts-noto-cjk, of the test packages) has both.
TEST(CairoFonts, FamiliesByNameWithTheCharactersTheyHave) {
    EXPECT_EQ(FindFontFamily("").name, "DejaVu Sans");
    EXPECT_EQ(FindFontFamily("dejavu SANS").name, "DejaVu Sans");
    try {
        FindFontFamily("Orvane Nowhere Sans");
        ADD_FAILURE() << "an unknown family was taken";
    } catch (const MissingFontError& error) {
        EXPECT_STREQ(error.what(), "no font family \"Orvane Nowhere Sans\" is installed "
                                   "(fc-list : family lists those that are)");
    }
    const std::string names = "Zo\xC3\xAB Bront\xC3\xAB, Jos\xC3\xA9 N\xC3\xBA\xC3\xB1"
                              "ez";
    const std::string cjk = "\xE7\x94\xB0\xE4\xB8\xAD"; // 田中
    const FontFamily& dejaVu = FindFontFamily("");
    EXPECT_EQ(FirstMissingCharacter(dejaVu, names), std::nullopt);
    EXPECT_EQ(FirstMissingCharacter(dejaVu, names + " " + cjk), U'\u7530');
    EXPECT_EQ(FirstMissingCharacter(dejaVu, "A\xFF"), U'\uFFFD') << "no UTF-8";
    const FontFamily& noto = FindFontFamily("Noto Sans CJK JP");
    EXPECT_EQ(FirstMissingCharacter(noto, names + " " + cjk), std::nullopt);
}

// Set at whole pixels, a shaped line's ink lies within the width measured for it around its
// point; as outlines, its width follows its size.
TEST(CairoTextMeasure, WidthsAsTheLinesAreSet) {
    CairoTextRasterizer text;
    CairoTextMeasure measure;
    for (const std::string line :
         {"Zo\xC3\xAB Bront\xC3\xAB \xC2\xB7 A-3", "Property of ACME IT", "fjord", "WWW"}) {
        for (const double size : {9.0, 14.0, 28.2, 41.7}) {
            SCOPED_TRACE(line + " at " + std::to_string(size));
            BarcodeImage image(800, 100);
            text.Rasterize({line, 400, 70, size, "", true}, image);
            const Ink ink = InkOf(image);
            const double half = measure.CentredWidth({line, 400, 70, size, "", true}, true) / 2;
            EXPECT_GE(ink.left, 400 - half - 1);
            EXPECT_LE(ink.right + 1, 400 + half + 1);
            EXPECT_GT(ink.right - ink.left + 1, half) << "not measured far too wide";
        }
        const double at10 = measure.CentredWidth({line, 0, 0, 10, "", true}, false);
        EXPECT_GT(at10, 0);
        EXPECT_NEAR(measure.CentredWidth({line, 0, 0, 3.5, "", true}, false), 0.35 * at10,
                    1e-6 * at10);
    }
    EXPECT_TRUE(measure.Covers("", "Zo\xC3\xAB\xE2\x80\xA6"));
    EXPECT_FALSE(measure.Covers("", "\xE7\x94\xB0"));
}

// A run with a box sets none of its ink outside it, and inside it the same pixels as without
// it: a shaped A under 30 acute accents, its marks rising some 6 em above a box of 1.25 em,
// and a barcode's line set glyph by glyph at twice the size the box is made for.
TEST(CairoTextRasterizer, KeepsToTheRunsBox) {
    CairoTextRasterizer text;
    std::string marks = "A";
    for (int i = 0; i < 30; ++i) {
        marks += "\xCC\x81"; // U+0301
    }
    const BarRect box{40, 180, 220, 25};
    for (TextRun run : {TextRun{marks, 150, 200, 20, "", true}, TextRun{"*A1*", 150, 200, 40}}) {
        SCOPED_TRACE(run.text);
        BarcodeImage whole(300, 220);
        text.Rasterize(run, whole);
        ASSERT_LT(InkOf(whole).top, 180) << "the ink rises above the box";
        run.clip = box;
        BarcodeImage kept(300, 220);
        text.Rasterize(run, kept);
        ASSERT_GT(InkOf(kept).count, 0);
        for (int y = 0; y < 220; ++y) {
            for (int x = 0; x < 300; ++x) {
                const auto dark = [&](const BarcodeImage& image) {
                    return (image.Row(219 - y)[x / 8] >> (7 - x % 8) & 1) == 0;
                };
                const bool inBox = x >= 40 && x < 260 && y >= 180 && y < 205;
                ASSERT_EQ(dark(kept), inBox && dark(whole)) << x << ", " << y;
            }
        }
    }
}

// A line wider than a cairo image may be (32767 pixels) is set in pieces that join: 80 W
// between asterisks at 430 pixels an em, some 34,000 pixels long, each W's ink columns the
// same as the one before, at one advance from it, across the whole line.
TEST(CairoTextRasterizer, ALineWiderThanAnImageSurfaceIsSetInPieces) {
    CairoTextRasterizer text;
    BarcodeImage image(40000, 400);
    text.Rasterize({"*" + std::string(80, 'W') + "*", 20000, 350, 430}, image);
    std::vector<int> columns(40000);
    for (int y = 0; y < image.Height(); ++y) {
        const std::uint8_t* row = image.Row(y);
        for (int x = 0; x < image.Width(); ++x) {
            columns[static_cast<std::size_t>(x)] += (row[x / 8] >> (7 - x % 8) & 1) == 0;
        }
    }
    const Ink ink = InkOf(image);
    ASSERT_GT(ink.right - ink.left, 33000);
    // The W's, clear of the asterisks (half an em each) at both ends.
    const int first = ink.left + 600;
    const int last = ink.right - 600;
    const auto periodic = [&](int advance) {
        for (int x = first; x + advance <= last; ++x) {
            if (columns[static_cast<std::size_t>(x)] !=
                columns[static_cast<std::size_t>(x + advance)]) {
                return false;
            }
        }
        return true;
    };
    int advance = 300;
    while (advance < 500 && !periodic(advance)) {
        ++advance;
    }
    EXPECT_LT(advance, 500) << "no advance repeats the W's ink across the line";
}

// A line wider than an int of Pango's units reaches (2^31 / 1024 units, some 2,100 W at
// 1000 units an em) is measured as the sum of its parts: 3,000 W three times 1,000 W.
TEST(CairoTextMeasure, ALongLineAsWideAsItsParts) {
    CairoTextMeasure measure;
    const std::string thousand(1000, 'W');
    const std::string threeThousand(3000, 'W');
    for (const bool pixels : {false, true}) {
        SCOPED_TRACE(pixels ? "pixels" : "outlines");
        const double size = pixels ? 1000 : 10;
        const double one = measure.CentredWidth({thousand, 0, 0, size, "", true}, pixels);
        const double three = measure.CentredWidth({threeThousand, 0, 0, size, "", true}, pixels);
        EXPECT_GT(one, 900 * size);
        EXPECT_NEAR(three, 3 * one, 0.001 * one);
    }
}

// Lines of text are shaped: Arabic letters join (four beh take their initial, medial and
// final forms, far narrower than four standing alone, as a barcode's own line would set
// them), and Hebrew runs from right to left: its first letter set rightmost.
TEST(CairoTextRasterizer, LinesOfTextAreShaped) {
    CairoTextRasterizer text;
    const std::string behs = "\xD8\xA8\xD8\xA8\xD8\xA8\xD8\xA8"; // U+0628 four times
    BarcodeImage joined(400, 100);
    text.Rasterize({behs, 200, 70, 40, "", true}, joined);
    BarcodeImage apart(400, 100);
    text.Rasterize({behs, 200, 70, 40}, apart);
    const Ink shaped = InkOf(joined);
    const Ink unshaped = InkOf(apart);
    ASSERT_GT(shaped.count, 0);
    EXPECT_LT(shaped.right - shaped.left, (unshaped.right - unshaped.left) * 3 / 4);

    // Alef (U+05D0) then vav (U+05D5): shaped, the narrow vav stands left of the alef, as
    // glyph by glyph "vav alef" sets them, not as "alef vav" does: compared column by column
    // from the ink's left.
    const auto columns = [&](const TextRun& run) {
        BarcodeImage image(200, 100);
        text.Rasterize(run, image);
        const Ink ink = InkOf(image);
        std::vector<int> counts;
        for (int x = ink.left; x <= ink.right; ++x) {
            int dark = 0;
            for (int y = 0; y < image.Height(); ++y) {
                dark += (image.Row(y)[x / 8] >> (7 - x % 8) & 1) == 0 ? 1 : 0;
            }
            counts.push_back(dark);
        }
        return counts;
    };
    const auto distance = [](const std::vector<int>& a, const std::vector<int>& b) {
        int sum = 0;
        for (std::size_t x = 0; x < std::max(a.size(), b.size()); ++x) {
            sum += std::abs((x < a.size() ? a[x] : 0) - (x < b.size() ? b[x] : 0));
        }
        return sum;
    };
    const std::vector<int> shapedHebrew = columns({"\xD7\x90\xD7\x95", 100, 70, 40, "", true});
    EXPECT_LT(distance(shapedHebrew, columns({"\xD7\x95\xD7\x90", 100, 70, 40})) * 2,
              distance(shapedHebrew, columns({"\xD7\x90\xD7\x95", 100, 70, 40})));
}

} // namespace

// A line laid out at whole pixels is shared only with the same text in the same family at
// the same size: each the line that laying it out afresh makes.
TEST(PixelLine, SharedOnlyForTheSameTextFamilyAndSize) {
    const std::vector<TextRun> runs = {
        {"Item 42", 0, 0, 20.0, "", true},
        {"Item 42", 0, 0, 20.5, "", true},
        {"Item 42", 0, 0, 20.0, "Noto Sans CJK JP", true},
        {"Item 43", 0, 0, 20.0, "", true},
        {"Item 4", 0, 0, 20.0, "", true},
    };
    std::vector<std::shared_ptr<const ShapedLine>> first;
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < runs.size(); ++i) {
            SCOPED_TRACE(runs[i].text + " at " + std::to_string(runs[i].size) + " in " +
                         runs[i].font);
            const std::shared_ptr<const ShapedLine> line = PixelLine(runs[i]);
            const ShapedLine fresh(runs[i], true);
            EXPECT_EQ(line->Advance(), fresh.Advance());
            EXPECT_EQ(line->InkLeft(), fresh.InkLeft());
            EXPECT_EQ(line->InkRight(), fresh.InkRight());
            EXPECT_EQ(line->InkTop(), fresh.InkTop());
            if (pass == 0) {
                first.push_back(line);
            } else {
                EXPECT_EQ(line, first[i]) << "laid out again";
            }
        }
    }
    EXPECT_NE(first[0]->Advance(), first[1]->Advance()) << "the sizes show no difference";
    EXPECT_NE(first[0]->Advance(), first[2]->Advance()) << "the families show no difference";
}
