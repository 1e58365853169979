#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "barcode/MonoBits.h"
#include "output/files/FileError.h"
#include "output/images/BarcodeImage.h"
#include "output/images/BarcodeImageFile.h"
#include "output/images/EncodeError.h"
#include "output/images/WriteMonoBmp.h"
#include "output/images/WritePng.h"
#include "tests/support/ImageDecode.h"
#include "tests/support/MemoryFile.h"
#include "tests/support/PrintBarColor.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct CodeCase {
    const char* code;
    bool asterisks;
};

void PrintTo(const CodeCase& c, std::ostream* os) { *os << '"' << c.code << '"'; }

class PngPixels : public testing::TestWithParam<std::tuple<CodeCase, BarColor, ImageGeometry>> {};

// libpng reads back the BMP file's pixels from the PNG file, which is 1-bit indexed with the
// bar colour at index 0 and white at 1.
TEST_P(PngPixels, AreTheBmpPixels) {
    const auto& [code, color, geometry] = GetParam();
    MonoBits bits;
    SymbolBits(code.code, code.asterisks, bits);
    const BarcodeImage image(bits, geometry);
    MemoryFile bmp;
    WriteMonoBmp(bmp, image, color);
    MemoryFile png;
    WritePng(png, image, color, std::nullopt);

    EXPECT_EQ(png.Blocks().size(), 1u);
    const RgbImage decoded = DecodePng(png.Bytes());
    const RgbImage expected = DecodeMonoBmp(bmp.Bytes());
    ASSERT_EQ(decoded.width, expected.width);
    ASSERT_EQ(decoded.height, expected.height);
    EXPECT_TRUE(decoded == expected);

    const auto chunks = PngChunks(png.Bytes());
    const Bytes& header = chunks.find("IHDR")->second;
    EXPECT_EQ(Be32(header, 0), static_cast<std::uint32_t>(image.Width()));
    EXPECT_EQ(Be32(header, 4), static_cast<std::uint32_t>(image.Height()));
    EXPECT_EQ(header[8], 1); // bit depth
    EXPECT_EQ(header[9], 3); // colour type: indexed
    const PaletteEntry bar = PaletteEntryOf(color);
    EXPECT_EQ(chunks.find("PLTE")->second, (Bytes{bar.red, bar.green, bar.blue, 255, 255, 255}));
    EXPECT_EQ(chunks.count("pHYs"), 0u);
    EXPECT_EQ(chunks.count("tRNS"), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Images, PngPixels,
    testing::Combine(testing::Values(CodeCase{"", true}, CodeCase{"7", false},
                                     CodeCase{"90210", true}, CodeCase{"123456789012345678", true},
                                     CodeCase{"1a-2", false}),
                     testing::ValuesIn(kAllBarColors),
                     testing::Values(ImageGeometry{1, 0}, ImageGeometry{2, 0}, ImageGeometry{1, 10},
                                     ImageGeometry{3, 7}, ImageGeometry{5, 10})));

// --xdim 0.25 --dpi 203: a narrow bar of 2 dots, and the file says 203 dpi.
TEST(WritePng, XdimAtDpiGivesWholeDotsAndTheResolution) {
    MonoBits bits;
    SymbolBits("1", true, bits);
    const SizeChoice size = ChooseOutputSize(ImageFormat::Png, {std::nullopt, 0.25, 203, 10});
    ASSERT_TRUE(size.size) << size.error;
    MemoryFile png;
    WriteBarcodeImage(png, bits, {ImageFormat::Png, BarColor::Black, *size.size, "1"}, nullptr);

    const auto chunks = PngChunks(png.Bytes());
    ASSERT_EQ(chunks.count("pHYs"), 1u);
    const Bytes& phys = chunks.find("pHYs")->second;
    EXPECT_EQ(Be32(phys, 0), 7992u); // 203 / 0.0254 pixels per metre, across
    EXPECT_EQ(Be32(phys, 4), 7992u); // and down
    EXPECT_EQ(phys[8], 1);           // unit: the metre
    EXPECT_EQ(static_cast<int>(Be32(phys, 0) * 0.0254 + 0.5), 203);

    // The top row: 20 dots of quiet zone, then the start character's narrow bar, 2 dots.
    const RgbImage image = DecodePng(png.Bytes());
    std::string top;
    for (int x = 0; x < 26; ++x) {
        top.push_back(image.At(x, 0) == 0xFFFFFF ? '1' : '0');
    }
    EXPECT_EQ(top, "11111111111111111111"
                   "00"
                   "1111");
}

// The resolution in pixels per metre, rounded to the nearest: read back in dots per inch,
// the dpi asked for.
TEST(WritePng, RecordsTheResolutionToTheNearestPixelPerMetre) {
    const std::pair<int, std::uint32_t> kResolutions[] = {
        {50, 1969},   // 1968.50
        {72, 2835},   // 2834.65
        {96, 3780},   // 3779.53
        {300, 11811}, // 11811.02
        {4800, 188976},
    };
    MonoBits bits;
    SymbolBits("1", true, bits);
    for (const auto& [dpi, perMetre] : kResolutions) {
        const SizeChoice size =
            ChooseOutputSize(ImageFormat::Png, {std::nullopt, std::nullopt, dpi, 0});
        ASSERT_TRUE(size.size) << size.error;
        MemoryFile png;
        WriteBarcodeImage(png, bits, {ImageFormat::Png, BarColor::Black, *size.size, "1"}, nullptr);
        const auto chunks = PngChunks(png.Bytes());
        ASSERT_EQ(chunks.count("pHYs"), 1u) << dpi;
        const Bytes& phys = chunks.find("pHYs")->second;
        EXPECT_EQ(Be32(phys, 0), perMetre) << dpi;
        EXPECT_EQ(Be32(phys, 4), perMetre) << dpi;
        EXPECT_EQ(std::lround(Be32(phys, 0) * 0.0254), dpi);
    }
}

// The file's chunks one after the other from the signature to its end, each with the CRC
// of its type and data (checked here with zlib's), in the order PNG sets: the header, the
// palette, the resolution when there is one, the image data, the end.
TEST(WritePng, WritesItsChunksInOrderEachWithItsCrc) {
    MonoBits bits;
    SymbolBits("90210", true, bits);
    const BarcodeImage image(bits, {3, 10});
    for (const std::optional<int> dpi : {std::optional<int>(), std::optional<int>(300)}) {
        SCOPED_TRACE(dpi.value_or(0));
        MemoryFile png;
        WritePng(png, image, BarColor::Green, dpi);
        const Bytes& bytes = png.Bytes();
        std::string types;
        std::size_t at = 8;
        while (at + 12 <= bytes.size()) {
            const std::uint32_t length = Be32(bytes, at);
            ASSERT_LE(at + 12 + length, bytes.size());
            types += std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at + 4),
                                 bytes.begin() + static_cast<std::ptrdiff_t>(at + 8)) +
                     " ";
            const auto crc =
                static_cast<std::uint32_t>(crc32(0, bytes.data() + at + 4, length + 4));
            EXPECT_EQ(Be32(bytes, at + 8 + length), crc) << types;
            at += 12 + length;
        }
        EXPECT_EQ(at, bytes.size());
        EXPECT_EQ(types, dpi ? "IHDR PLTE pHYs IDAT IEND " : "IHDR PLTE IDAT IEND ");
        EXPECT_EQ(Be32(bytes, bytes.size() - 12), 0u); // IEND holds nothing
    }
}

// PNG readers take no side over a million pixels: such an image is refused before anything
// is written; a million is written.
TEST(WritePng, RefusesASideOverAMillionPixels) {
    for (const auto& [width, height] : {std::pair{1'000'001, 1}, std::pair{1, 1'000'001}}) {
        const BarcodeImage image(width, height);
        MemoryFile png;
        EXPECT_THROW(WritePng(png, image, BarColor::Black, std::nullopt), EncodeError);
        EXPECT_TRUE(png.Bytes().empty());
    }
    BarcodeImage image(1'000'000, 2);
    image.Darken(999'999, 1, 1, 1);
    MemoryFile png;
    WritePng(png, image, BarColor::Black, std::nullopt);
    const RgbImage decoded = DecodePng(png.Bytes());
    ASSERT_EQ(decoded.width, 1'000'000);
    EXPECT_EQ(decoded.At(999'999, 1), 0x000000u);
    EXPECT_EQ(decoded.At(999'999, 0), 0xFFFFFFu);
    EXPECT_EQ(decoded.At(0, 1), 0xFFFFFFu);
}

class FailingFile final : public OutputFile {
public:
    void Write(const std::uint8_t*, std::size_t) override {
        ++m_writes;
        throw FileError(FileErrorCause::DiskFull, "/full/code.png", "No space left on device");
    }
    int Writes() const { return m_writes; }

private:
    int m_writes = 0;
};

TEST(WritePng, AFailedWriteReachesTheCaller) {
    MonoBits bits;
    SymbolBits("90210", true, bits);
    FailingFile file;
    try {
        WritePng(file, BarcodeImage(bits, {2, 10}), BarColor::Red, 300);
        ADD_FAILURE() << "no exception";
    } catch (const FileError& error) {
        EXPECT_EQ(error.Cause(), FileErrorCause::DiskFull);
        EXPECT_EQ(error.Path(), "/full/code.png");
    }
    EXPECT_EQ(file.Writes(), 1);
}

} // namespace
