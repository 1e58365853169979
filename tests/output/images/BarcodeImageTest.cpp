#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "barcode/MonoBits.h"
#include "output/images/BarcodeImage.h"
#include "output/images/WriteMonoBmp.h"
#include "tests/support/ImageDecode.h"
#include "tests/support/MemoryFile.h"

namespace {

// A one-character MonoBits whose rows are all `body` but the top one, which is `top`.
void FillPattern(MonoBits& bits, const std::array<std::uint8_t, 3>& body,
                 const std::array<std::uint8_t, 3>& top) {
    ASSERT_TRUE(bits.Allocate(1));
    for (int k = 0; k < bits.Height(); ++k) {
        std::uint8_t* row = bits.Bits() + k * bits.Stride();
        std::memcpy(row, k == bits.Height() - 1 ? top.data() : body.data(), 3);
        row[3] = 0;
    }
}

constexpr std::array<std::uint8_t, 3> kBody{0b1011'0000, 0b0000'1111, 0b1010'1010};
constexpr std::array<std::uint8_t, 3> kTop{0xFF, 0x00, 0xFF};

TEST(BarcodeImage, ScaleOneWithoutQuietZoneIsTheRowsThemselves) {
    MonoBits bits;
    FillPattern(bits, kBody, kTop);
    const BarcodeImage image(bits, {});
    EXPECT_EQ(image.Bits(), bits.Bits());
    EXPECT_EQ(image.Width(), 24);
    EXPECT_EQ(image.Height(), 100);
    EXPECT_EQ(image.Stride(), 4);
    EXPECT_EQ(image.Size(), bits.Size());
}

struct GeometryCase {
    const char* name;
    ImageGeometry geometry;
    int width;
    int stride;
    std::string body; // every row but the top `scale` ones, with the padding bits
    std::string top;
};

void PrintTo(const GeometryCase& c, std::ostream* os) { *os << c.name; }

// Each expected row: the quiet zone's light pixels, each symbol pixel `scale` times, the
// quiet zone again, then zero bits up to a multiple of 32.
const GeometryCase kGeometries[] = {
    {"QuietZone3",
     {1, 3},
     30,
     4,
     "111"
     "101100000000111110101010"
     "111"
     "00",
     "111"
     "111111110000000011111111"
     "111"
     "00"},
    {"Scale2QuietZone1",
     {2, 1},
     52,
     8,
     "11"
     "110011110000000000000000111111111100110011001100"
     "11"
     "000000000000",
     "11"
     "111111111111111100000000000000001111111111111111"
     "11"
     "000000000000"},
    {"Scale3",
     {3, 0},
     72,
     12,
     "111000111111000000000000000000000000111111111111111000111000111000111000"
     "000000000000000000000000",
     "111111111111111111111111000000000000000000000000111111111111111111111111"
     "000000000000000000000000"},
};

class BarcodeImageGeometry : public testing::TestWithParam<GeometryCase> {};

TEST_P(BarcodeImageGeometry, ScalesEachPixelAndAddsTheQuietZones) {
    const GeometryCase& c = GetParam();
    MonoBits bits;
    FillPattern(bits, kBody, kTop);
    const BarcodeImage image(bits, c.geometry);
    const int scale = c.geometry.scale;
    ASSERT_EQ(image.Width(), c.width);
    ASSERT_EQ(image.Height(), 100 * scale);
    ASSERT_EQ(image.Stride(), c.stride);
    for (int k = 0; k < image.Height(); ++k) {
        const bool top = k >= image.Height() - scale;
        ASSERT_EQ(PixelString(image.Row(k), 8 * image.Stride()), top ? c.top : c.body)
            << "row " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Geometries, BarcodeImageGeometry, testing::ValuesIn(kGeometries),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BarcodeImage, RefusesAScaleOrQuietZoneOutsideTheLimits) {
    MonoBits bits;
    FillPattern(bits, kBody, kTop);
    for (const ImageGeometry geometry : {ImageGeometry{0, 0}, ImageGeometry{101, 0},
                                         ImageGeometry{1, -1}, ImageGeometry{1, 101}}) {
        EXPECT_THROW(BarcodeImage(bits, geometry), std::invalid_argument)
            << geometry.scale << " " << geometry.quietZone;
    }
    // The largest image allowed is made.
    const BarcodeImage largest(bits, {kMaxScale, kMaxQuietZone});
    EXPECT_EQ(largest.Width(), (24 + 2 * kMaxQuietZone) * kMaxScale);
}

// An image drawn from nothing is light, its rows bottom-up and padded with zero bits;
// Darken darkens the pixels inside it and leaves out what lies past its edges.
TEST(BarcodeImage, DrawnFromNothing) {
    BarcodeImage image(10, 3);
    EXPECT_EQ(image.Stride(), 4);
    const std::string padding(22, '0');
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(PixelString(image.Row(k), 32), "1111111111" + padding);
    }
    image.Darken(2, 0, 3, 1);  // in the top row
    image.Darken(8, 1, 5, 5);  // past the right and bottom edges
    image.Darken(-3, 2, 4, 1); // past the left edge
    EXPECT_EQ(PixelString(image.Row(2), 32), "1100011111" + padding);
    EXPECT_EQ(PixelString(image.Row(1), 32), "1111111100" + padding);
    EXPECT_EQ(PixelString(image.Row(0), 32), "0111111100" + padding);
}

// Darken of one row darkens exactly its pixels wherever it starts and ends in a byte: every
// run across the first 27 pixels of a row of 27 that a few dark pixels cross, and the
// padding stays light.
TEST(BarcodeImage, DarkenFromAndToAnyPixelOfAByte) {
    for (int from = 0; from < 27; ++from) {
        for (int count = 0; from + count <= 27; ++count) {
            SCOPED_TRACE(std::to_string(from) + " + " + std::to_string(count));
            BarcodeImage image(27, 1);
            image.Darken(11, 0, 2, 1);
            image.Darken(from, 0, count, 1);
            std::string expected;
            for (int x = 0; x < 32; ++x) {
                const bool dark = x < 27 && ((x >= from && x < from + count) || x == 11 || x == 12);
                expected += dark ? '0' : (x < 27 ? '1' : '0');
            }
            ASSERT_EQ(PixelString(image.Row(0), 32), expected);
        }
    }
}

// DarkenColumns darkens its columns in each of its rows, past the edges left out, over
// pixels already dark and across byte boundaries, and only there.
TEST(BarcodeImage, DarkenColumnsDarkensTheSameColumnsInEachRow) {
    BarcodeImage image(20, 4);
    const std::string padding(12, '0');
    image.Darken(7, 0, 4, 1); // already dark in the top row, across a byte boundary
    image.DarkenColumns(-1, 3, {{-2, 1}, {3, 5}, {9, 17}, {16, 18}, {19, 25}, {12, 12}});
    image.DarkenColumns(3, 1, {{0, 20}});
    image.DarkenColumns(2, 0, {{0, 20}}); // no rows
    image.DarkenColumns(4, 3, {{0, 20}}); // below the image
    EXPECT_EQ(PixelString(image.Row(3), 20 + 12), "01100110000000000010" + padding);
    EXPECT_EQ(PixelString(image.Row(2), 20 + 12), "01100111100000000010" + padding);
    EXPECT_EQ(PixelString(image.Row(1), 20 + 12), "11111111111111111111" + padding);
    EXPECT_EQ(PixelString(image.Row(0), 20 + 12), "00000000000000000000" + padding);
}

TEST(BarcodeImage, DrawnFromNothingRefusesNoPixelsOrTooMany) {
    EXPECT_THROW(BarcodeImage(0, 5), std::invalid_argument);
    EXPECT_THROW(BarcodeImage(5, 0), std::invalid_argument);
    EXPECT_THROW(BarcodeImage(1 << 16, (1 << 14) + 1), std::invalid_argument);
}

// The BMP of a real symbol's image at scale 1 is WriteMonoBmp's file byte for byte; a larger
// image gives the same kind of file with its own size and the same colour table.
TEST(BarcodeImage, BmpOfTheImage) {
    MonoBits bits;
    SymbolBits("90210", true, bits);
    MemoryFile rows;
    WriteMonoBmp(rows, bits, BarColor::Green);
    MemoryFile same;
    WriteMonoBmp(same, BarcodeImage(bits, {}), BarColor::Green);
    EXPECT_EQ(same.Bytes(), rows.Bytes());
    EXPECT_EQ(same.Blocks(), rows.Blocks());

    MemoryFile larger;
    const BarcodeImage image(bits, {2, 10});
    WriteMonoBmp(larger, image, BarColor::Green);
    const std::vector<std::uint8_t>& bmp = larger.Bytes();
    ASSERT_EQ(bmp.size(), 62 + image.Size());
    EXPECT_EQ(Le32(bmp, 2), bmp.size());                           // bfSize
    EXPECT_EQ(Le32(bmp, 18), static_cast<std::uint32_t>(2 * 188)); // (7 x 24 + 20) x 2
    EXPECT_EQ(Le32(bmp, 22), 200u);
    // Apart from the sizes, the headers and colours are the small file's.
    for (std::size_t i = 0; i < 62; ++i) {
        const bool size = (i >= 2 && i < 6) || (i >= 18 && i < 26);
        if (!size) {
            EXPECT_EQ(bmp[i], rows.Bytes()[i]) << "offset " << i;
        }
    }
    EXPECT_EQ(std::vector<std::uint8_t>(bmp.begin() + 62, bmp.end()),
              std::vector<std::uint8_t>(image.Bits(), image.Bits() + image.Size()));
}

} // namespace
