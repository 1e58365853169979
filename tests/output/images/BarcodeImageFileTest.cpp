#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "barcode/CCode39Symbol.h"
#include "barcode/MonoBits.h"
#include "barcode/StandardBars.h"
#include "barcode/StandardCode.h"
#include "barcode/StandardSymbol.h"
#include "output/images/BarcodeBmp.h"
#include "output/images/BarcodeImageFile.h"
#include "output/images/EncodeError.h"
#include "output/images/PdfWriter.h"
#include "output/images/Units.h"
#include "output/images/VectorBarcode.h"
#include "tests/support/ImageDecode.h"
#include "tests/support/MemoryFile.h"
#include "tests/support/ModuleRow.h"
#include "tests/support/PrintBarColor.h"
#include "tests/support/RecordingRasterizer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

class DefaultBmp : public testing::TestWithParam<std::tuple<const char*, BarColor>> {};

// Without a size or quiet zone the BMP is the file orvane-cli and the dialog write today.
TEST_P(DefaultBmp, IsTheBmpFileOfToday) {
    const auto& [code, color] = GetParam();
    CCode39Symbol symbol;
    symbol.SetAsterisks(true);
    symbol.SetText(code);
    MemoryFile today;
    WriteBarcodeBmp(today, symbol, color);
    MemoryFile file;
    ImageOptions options;
    options.color = color;
    WriteBarcodeImage(file, symbol, options, nullptr);
    EXPECT_EQ(file.Bytes(), today.Bytes());
    EXPECT_EQ(file.Blocks(), today.Blocks());
}

INSTANTIATE_TEST_SUITE_P(Codes, DefaultBmp,
                         testing::Combine(testing::Values("", "0", "90210", "123456789012345678"),
                                          testing::ValuesIn(kAllBarColors)));

// Keeps what it was asked to write.
class RecordingPdfWriter final : public PdfWriter {
public:
    void WritePdf(OutputFile& file, const VectorBarcode& barcode) override {
        m_barcode = barcode;
        const std::uint8_t bytes[] = {'%', 'P', 'D', 'F'};
        file.Write(bytes, sizeof bytes);
    }
    std::optional<VectorBarcode> m_barcode;
};

std::string Start(const MemoryFile& file, std::size_t n) {
    return {file.Bytes().begin(), file.Bytes().begin() + static_cast<std::ptrdiff_t>(n)};
}

TEST(WriteBarcodeImage, PicksTheWriterOfTheFormat) {
    MonoBits bits;
    SymbolBits("42", true, bits);
    RecordingPdfWriter pdf;
    ImageOptions options{ImageFormat::Bmp, BarColor::Blue, {{2, 10}, 0.3, 300}, "42"};

    MemoryFile bmp;
    WriteBarcodeImage(bmp, bits, options, &pdf);
    EXPECT_EQ(Start(bmp, 2), "BM");
    EXPECT_EQ(Le32(bmp.Bytes(), 18), 2u * (96 + 20));

    options.format = ImageFormat::Png;
    MemoryFile png;
    WriteBarcodeImage(png, bits, options, &pdf);
    EXPECT_EQ(Start(png, 4), "\x89PNG");
    EXPECT_EQ(DecodePng(png.Bytes()), DecodeMonoBmp(bmp.Bytes()));

    options.format = ImageFormat::Svg;
    MemoryFile svg;
    WriteBarcodeImage(svg, bits, options, &pdf);
    EXPECT_EQ(Start(svg, 5), "<?xml");
    // The scale does not reach vector formats: a pixel is 0.3 mm, the view box in pixels.
    const std::string text(svg.Bytes().begin(), svg.Bytes().end());
    EXPECT_NE(text.find("width=\"34.8mm\" height=\"30mm\" viewBox=\"0 0 116 100\""),
              std::string::npos);
    EXPECT_FALSE(pdf.m_barcode);

    options.format = ImageFormat::Pdf;
    MemoryFile document;
    WriteBarcodeImage(document, bits, options, &pdf);
    EXPECT_EQ(Start(document, 4), "%PDF");
    ASSERT_TRUE(pdf.m_barcode);
    const VectorBarcode& drawn = *pdf.m_barcode;
    EXPECT_EQ(drawn.width, 116);
    EXPECT_EQ(drawn.height, 100);
    EXPECT_DOUBLE_EQ(drawn.pixelMm, 0.3);
    EXPECT_EQ(drawn.color, BarColor::Blue);
    EXPECT_EQ(drawn.title, "42");
    std::vector<BarRect> bars = MergedBarRects(bits);
    for (BarRect& bar : bars) {
        bar.x += 10;
    }
    EXPECT_EQ(drawn.bars, bars);
}

TEST(WriteBarcodeImage, PdfWithoutAWriterIsRefused) {
    MonoBits bits;
    SymbolBits("42", true, bits);
    MemoryFile file;
    ImageOptions options;
    options.format = ImageFormat::Pdf;
    EXPECT_THROW(WriteBarcodeImage(file, bits, options, nullptr), EncodeError);
    EXPECT_TRUE(file.Bytes().empty());
}

TEST(WriteBarcodeImage, RefusesASizeOutsideTheLimits) {
    MonoBits bits;
    SymbolBits("42", true, bits);
    MemoryFile file;
    for (const ImageFormat format : kAllImageFormats) {
        ImageOptions options;
        options.format = format;
        options.size.geometry.quietZone = kMaxQuietZone + 1;
        RecordingPdfWriter pdf;
        EXPECT_THROW(WriteBarcodeImage(file, bits, options, &pdf), std::invalid_argument)
            << NameOf(format);
    }
    ImageOptions options;
    options.format = ImageFormat::Svg;
    options.size.pixelMm = 0;
    EXPECT_THROW(WriteBarcodeImage(file, bits, options, nullptr), std::invalid_argument);
    EXPECT_TRUE(file.Bytes().empty());
}

StandardSymbol Encoded(const std::string& code) {
    StandardEncoding encoding = EncodeStandard(code, {});
    EXPECT_TRUE(encoding.symbol) << encoding.refusal;
    return *encoding.symbol;
}

// The top row of a decoded image as 1s (dark) and 0s.
std::string TopRow(const RgbImage& image, int y = 0) {
    std::string row;
    for (int x = 0; x < image.width; ++x) {
        row.push_back(image.At(x, y) == 0x000000 ? '1' : '0');
    }
    return row;
}

// "*A*" at 2 pixels a narrow bar and 6 a wide one, between quiet zones of 10 narrow bars:
// 3 characters of 3 x 6 + 6 x 2 pixels and 2 gaps of 2, 94 pixels, and 2 x 20 of quiet
// zone; its bars 6.35 mm high at 21.3/192 mm a pixel (57 pixels, more than 15 % of 94), its
// line 12 narrow bars below them, set in by the rasterizer on its baseline 9 narrow bars
// under the bars, 10 narrow bars high.
TEST(WriteStandardImage, PngAndBmpAtWholePixelsWithTheLineSetIn) {
    const StandardSymbol symbol = Encoded("A");
    ImageOptions options{ImageFormat::Png, BarColor::Black, {{2, 10}, kPrintedMmPerPixel, {}}, "A"};
    RecordingRasterizer text;
    MemoryFile png;
    WriteBarcodeImage(png, symbol, options, nullptr, &text);
    const RgbImage image = DecodePng(png.Bytes());
    EXPECT_EQ(image.width, 134);
    EXPECT_EQ(image.height, 57 + 24);
    const std::string quiet(20, '0');
    const std::string bars =
        quiet + ModuleRow(LayStandardBars(symbol.Characters(), {2, 6})) + quiet;
    EXPECT_EQ(TopRow(image), bars);
    EXPECT_EQ(TopRow(image, 56), bars);
    EXPECT_EQ(TopRow(image, 57), std::string(134, '0'));
    ASSERT_EQ(text.runs.size(), 1u);
    EXPECT_EQ(text.runs[0], (TextRun{"*A*", 67, 57 + 18, 20}));
    EXPECT_EQ(image.At(67, 75), 0x000000u) << "the rasterizer's mark";

    options.format = ImageFormat::Bmp;
    MemoryFile bmp;
    WriteBarcodeImage(bmp, symbol, options, nullptr, &text);
    EXPECT_EQ(DecodeMonoBmp(bmp.Bytes()), image);
}

// The bars' height asked for, in pixels of the resolution: 10 mm at 300 dpi, 118 pixels;
// without the line, no more.
TEST(WriteStandardImage, TheHeightAskedForInPixelsOfTheDpi) {
    ImageOptions options{ImageFormat::Png, BarColor::Black, {{3, 0}, kPrintedMmPerPixel, 300}, ""};
    options.look.heightMm = 10;
    options.look.text = false;
    MemoryFile png;
    WriteBarcodeImage(png, Encoded("A"), options, nullptr, nullptr);
    const RgbImage image = DecodePng(png.Bytes());
    EXPECT_EQ(image.height, 118);
    EXPECT_EQ(TopRow(image, 117), TopRow(image, 0));
}

// In SVG and PDF the unit is the narrow bar, here 0.5 mm, the wide elements 2.5 of them:
// 3 characters of 13.5 and 2 gaps, 42.5 narrow bars, 20 of quiet zone; bars 6.35 mm high,
// 12.7 narrow bars; the line as text.
TEST(WriteStandardImage, VectorsInNarrowBarsWithTheLineAsText) {
    ImageOptions options{ImageFormat::Svg, BarColor::Red, {{1, 10}, 0.5, {}}, "A<&>"};
    options.look.ratio = 2.5;
    MemoryFile svg;
    WriteBarcodeImage(svg, Encoded("A"), options, nullptr, nullptr);
    const std::string text(svg.Bytes().begin(), svg.Bytes().end());
    EXPECT_NE(text.find("width=\"31.25mm\" height=\"12.35mm\" viewBox=\"0 0 62.5 24.7\""),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("<rect x=\"10\" y=\"0\" width=\"1\" height=\"12.7\"/>\n"
                        "<rect x=\"13.5\" y=\"0\" width=\"1\" height=\"12.7\"/>\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("<text x=\"31.25\" y=\"21.7\" font-family=\"DejaVu Sans\" "
                        "font-size=\"10\" text-anchor=\"middle\" "
                        "xml:space=\"preserve\">*A*</text>"),
              std::string::npos)
        << text;

    options.format = ImageFormat::Pdf;
    RecordingPdfWriter pdf;
    MemoryFile document;
    WriteBarcodeImage(document, Encoded("A"), options, &pdf, nullptr);
    ASSERT_TRUE(pdf.m_barcode);
    EXPECT_EQ(pdf.m_barcode->width, 62.5);
    EXPECT_DOUBLE_EQ(pdf.m_barcode->pixelMm, 0.5);
    EXPECT_EQ(pdf.m_barcode->color, BarColor::Red);
    EXPECT_EQ(pdf.m_barcode->title, "A<&>");
    EXPECT_EQ(pdf.m_barcode->bars.size(), 15u);
    ASSERT_EQ(pdf.m_barcode->texts.size(), 1u);
    EXPECT_EQ(pdf.m_barcode->texts[0].text, "*A*");
}

TEST(WriteStandardImage, TextWithoutARasterizerOrAnImageTooLargeIsRefused) {
    ImageOptions options{ImageFormat::Png, BarColor::Black, {{1, 0}, kPrintedMmPerPixel, {}}, ""};
    MemoryFile file;
    EXPECT_THROW(WriteBarcodeImage(file, Encoded("A"), options, nullptr, nullptr), EncodeError);
    // 1000 mm of bars at 4800 dpi, 188976 rows, and a line of text 1200 more, under
    // (47 + 2 x 100) x 100 pixels across: more pixels than an image may have.
    options.size = {{kMaxScale, kMaxQuietZone}, kPrintedMmPerPixel, kMaxDpi};
    options.look.heightMm = kMaxBarHeightMm;
    const std::string refusal = "the image would be 24700 x 190176 pixels, more than can be "
                                "made: ask for a smaller size";
    EXPECT_EQ(StandardSizeRefusal(Encoded("A"), options), refusal);
    RecordingRasterizer text;
    try {
        WriteBarcodeImage(file, Encoded("A"), options, nullptr, &text);
        ADD_FAILURE() << "no refusal";
    } catch (const EncodeError& error) {
        EXPECT_EQ(error.what(), refusal);
    }
    EXPECT_TRUE(file.Bytes().empty());
    EXPECT_TRUE(text.runs.empty());
}

// A page longer than any page is refused, with nothing written; StandardSizeRefusal says
// so beforehand. 20 characters between the start and stop characters, 22 of 15 narrow bars
// with 21 gaps and 10 narrow bars of quiet zone each side, are 371 narrow bars: at 25.4 mm
// 9423.4 mm, at 13.6 mm 5045.6 mm.
TEST(WriteStandardImage, APageLongerThanAnyPageIsRefused) {
    const StandardSymbol symbol = Encoded(std::string(20, 'W'));
    for (const ImageFormat format : {ImageFormat::Svg, ImageFormat::Pdf}) {
        ImageOptions options{format, BarColor::Black, {{1, 10}, 25.4, {}}, ""};
        const std::string refusal = "the barcode's page would be 9423.4 mm wide, and a page is "
                                    "at most 5080 mm (200 in)";
        EXPECT_EQ(StandardSizeRefusal(symbol, options), refusal);
        RecordingPdfWriter pdf;
        MemoryFile file;
        try {
            WriteBarcodeImage(file, symbol, options, &pdf, nullptr);
            ADD_FAILURE() << "wrote " << NameOf(format);
        } catch (const EncodeError& error) {
            EXPECT_EQ(error.what(), refusal);
        }
        EXPECT_TRUE(file.Bytes().empty()) << NameOf(format);
        EXPECT_FALSE(pdf.m_barcode) << NameOf(format);

        options.size.pixelMm = 13.6;
        EXPECT_EQ(StandardSizeRefusal(symbol, options), "");
        WriteBarcodeImage(file, symbol, options, &pdf, nullptr);
        EXPECT_FALSE(file.Bytes().empty()) << NameOf(format);
    }
}

// The memory a batch sets aside for each file holds the file of the longest symbol, and not
// much more: 80 lower case letters in Full ASCII pairs with the check character.
TEST(WriteStandardImage, TheLargestFileIsWithinItsBytes) {
    const StandardOptions most{.checkCharacter = true, .fullAscii = true};
    const StandardEncoding encoding = EncodeStandard(std::string(kMaxStandardLength, 'a'), most);
    ASSERT_TRUE(encoding.symbol);
    const std::size_t characters = encoding.symbol->Characters().size();
    for (const ImageFormat format : {ImageFormat::Bmp, ImageFormat::Svg}) {
        for (const OutputSize& size :
             {OutputSize{{1, 0}, kPrintedMmPerPixel, {}}, OutputSize{{4, 10}, 0.5, 600}}) {
            ImageOptions options{format, BarColor::Black, size, "", {}};
            RecordingRasterizer text;
            MemoryFile file;
            WriteBarcodeImage(file, *encoding.symbol, options, nullptr, &text);
            const std::size_t bytes = LargestStandardImageBytes(characters, options);
            EXPECT_GE(bytes, 2 * file.Bytes().size()) << NameOf(format);
            EXPECT_LE(bytes, 2 * file.Bytes().size() + (std::size_t{128} << 10)) << NameOf(format);
        }
    }
}

TEST(WriteBarcodeImage, RefusesAPageLongerThanAnyPageWithNothingWritten) {
    // *42*, 96 narrow bars of 25.4 mm and 10 of quiet zone on each side: 2946.4 mm; at
    // 60 mm a narrow bar 6960 mm.
    MonoBits bits;
    SymbolBits("42", true, bits);
    for (const ImageFormat format : {ImageFormat::Svg, ImageFormat::Pdf}) {
        ImageOptions options{format, BarColor::Black, {{1, 10}, 60, std::nullopt}, "42"};
        RecordingPdfWriter pdf;
        MemoryFile file;
        try {
            WriteBarcodeImage(file, bits, options, &pdf);
            ADD_FAILURE() << "wrote " << NameOf(format);
        } catch (const EncodeError& error) {
            EXPECT_EQ(std::string(error.what()), "the barcode's page would be 6960 mm wide, and "
                                                 "a page is at most 5080 mm (200 in)");
        }
        EXPECT_TRUE(file.Bytes().empty()) << NameOf(format);
        EXPECT_FALSE(pdf.m_barcode) << NameOf(format);
        options.size.pixelMm = 25.4;
        WriteBarcodeImage(file, bits, options, &pdf);
        EXPECT_FALSE(file.Bytes().empty()) << NameOf(format);
    }
}

} // namespace
