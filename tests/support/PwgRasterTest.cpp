// The PWG raster decoder of the driverless printer tests, against streams written here
// byte for byte as the format lays them out.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/PwgRaster.h"

namespace {

using ::testing::HasSubstr;
using ::testing::SizeIs;

void PutWord(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<char>(value >> (24 - 8 * i) & 0xFF);
    }
}

// A page header: `space` 18 (sgray) or 3 (black), `bits` a pixel.
std::string Header(std::uint32_t width, std::uint32_t height, std::uint32_t bits,
                   std::uint32_t space, std::uint32_t dpi = 203) {
    std::string header(1796, '\0');
    PutWord(header, 276, dpi);
    PutWord(header, 280, dpi);
    PutWord(header, 372, width);
    PutWord(header, 376, height);
    PutWord(header, 384, bits);
    PutWord(header, 388, bits);
    PutWord(header, 392, (width * bits + 7) / 8);
    PutWord(header, 400, space);
    return header;
}

std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (const int value : values) {
        bytes.push_back(static_cast<char>(value));
    }
    return bytes;
}

TEST(PwgRasterTest, DecodesGreyAndBlackPagesWithEveryKindOfRun) {
    const std::string stream =
        "RaS2" + Header(6, 4, 8, 18, 300) +
        // two lines: 2 black, then 4 pixels as they are (white, black, white, black)
        Bytes({1, 1, 0x00, 256 - 3, 0xFF, 0x10, 0xFF, 0x7F}) +
        // one line: 1 black, then the rest white
        Bytes({0, 0, 0x00, 128}) +
        // one line: all white
        Bytes({0, 128}) +
        // a black page, 1 bit a pixel: 12 pixels in 2 bytes, three lines alike
        Header(12, 3, 1, 3) + Bytes({2, 1, 0b10100000});
    const std::vector<PwgPage> pages = DecodePwg(stream);
    ASSERT_THAT(pages, SizeIs(2));
    EXPECT_EQ(pages[0].dpiAcross, 300);
    EXPECT_EQ(pages[0].dots, DotImage::FromRows({"##.#.#", "##.#.#", "#.....", "......"}));
    EXPECT_EQ(pages[1].dpiAcross, 203);
    EXPECT_EQ(pages[1].dots, DotImage::FromRows({"#.#.....#.#.", "#.#.....#.#.", "#.#.....#.#."}));
}

TEST(PwgRasterTest, RefusesWhatItCannotDecode) {
    struct Case {
        const char* name;
        std::string stream;
        const char* message;
    };
    const Case cases[] = {
        {"no sync word", "RaS3" + Header(1, 1, 8, 18), "does not begin with RaS2"},
        {"a short header", "RaS2" + Header(1, 1, 8, 18).substr(0, 100), "header is cut short"},
        {"colour", "RaS2" + Header(1, 1, 24, 19), "not one this decoder takes"},
        {"lines cut short", "RaS2" + Header(4, 2, 8, 18) + Bytes({0, 128}), "cut short"},
        {"a run past the line", "RaS2" + Header(2, 1, 8, 18) + Bytes({0, 2, 0}),
         "past the end of line 1"},
    };
    for (const Case& c : cases) {
        try {
            DecodePwg(c.stream);
            ADD_FAILURE() << c.name << ": decoded";
        } catch (const PwgError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.message)) << c.name;
        }
    }
}

} // namespace
