#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "output/images/BarcodeImageFile.h"
#include "output/images/Units.h"
#include "platform/cairo/CairoPdfWriter.h"
#include "platform/files/AtomicFile.h"
#include "tests/support/BarcodeReaders.h"
#include "tests/support/Bytes.h"
#include "tests/support/ImageDecode.h"
#include "tests/support/PrintBarColor.h"
#include "tests/support/PrintImageValues.h"
#include "tests/support/RunProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/VectorFiles.h"

#ifndef ORVANE_CLI
#error "ORVANE_CLI must name the orvane-cli binary"
#endif

// Independent programs read what the image writers make, called directly and through
// orvane-cli: zbarimg decodes PNG files, and SVG and PDF files once rsvg-convert and
// pdftoppm have rendered them; pngcheck checks each PNG, xmllint each SVG, qpdf and pdfinfo
// each PDF. The rendered pages are measured too.

namespace {

// Writes the code's barcode (with start and stop characters) to a file of the folder.
std::string WriteCode(const TempFolder& folder, const std::string& code, BarColor color,
                      ImageFormat format, const SizeOptions& size) {
    CCode39Symbol symbol;
    symbol.SetAsterisks(true);
    symbol.SetText(code.c_str());
    const SizeChoice choice = ChooseOutputSize(format, size);
    EXPECT_TRUE(choice.size) << choice.error;
    const std::string path = folder / ("code" + std::string(FileExtensionOf(format)));
    CairoPdfWriter pdf;
    AtomicFile file(path, SyncToDisk::No);
    WriteBarcodeImage(file, symbol, {format, color, choice.size.value_or(OutputSize{}), code},
                      &pdf);
    file.Commit();
    return path;
}

// Checks the file with its format's checkers, then renders it at `dpi` to a PNG file
// (BMP and PNG files are their own rendering).
std::string CheckAndRender(const TempFolder& folder, const std::string& path, ImageFormat format,
                           int dpi) {
    const std::string png = folder / "rendered.png";
    switch (format) {
    case ImageFormat::Bmp:
        return path;
    case ImageFormat::Png: {
        const ProcessResult check = RunProcess({"pngcheck", path});
        EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
        EXPECT_NE(check.out.find("OK: "), std::string::npos) << check.out;
        return path;
    }
    case ImageFormat::Svg: {
        const ProcessResult lint = RunProcess({"xmllint", "--noout", path});
        EXPECT_EQ(lint.exitCode, 0) << lint.err;
        EXPECT_EQ(lint.err, "");
        const ProcessResult render = RenderSvg(path, png, dpi);
        EXPECT_EQ(render.exitCode, 0) << render.err;
        return png;
    }
    case ImageFormat::Pdf: {
        const ProcessResult check = RunProcess({"qpdf", "--check", path});
        EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
        const ProcessResult info = RunProcess({"pdfinfo", path});
        EXPECT_EQ(info.exitCode, 0) << info.err;
        EXPECT_NE(info.out.find("Pages:           1\n"), std::string::npos) << info.out;
        const ProcessResult render = RenderPdfPage(path, folder / "rendered", dpi, PagePixels::Png);
        EXPECT_EQ(render.exitCode, 0) << render.err;
        return png;
    }
    }
    return path;
}

class PeersRead : public testing::TestWithParam<std::tuple<std::string, BarColor, ImageFormat>> {};

TEST_P(PeersRead, TheCodeBack) {
    const auto& [code, color, format] = GetParam();
    TempFolder folder;
    // Raster files twice the pixels; vector files at the printed size. Quiet zones of 10.
    const SizeOptions size{IsVectorFormat(format) ? std::nullopt : std::optional<int>(2),
                           std::nullopt, std::nullopt, 10};
    const std::string path = WriteCode(folder, code, color, format, size);
    const std::string image = CheckAndRender(folder, path, format, 600);
    const ProcessResult read = ZbarRead(image);
    EXPECT_EQ(read.exitCode, 0) << "zbarimg found no barcode";
    EXPECT_EQ(read.out, code + "\n");
}

std::string
NameOfCase(const testing::TestParamInfo<std::tuple<std::string, BarColor, ImageFormat>>& info) {
    const char* const colours[] = {"Black", "Red", "Green", "Blue"};
    const auto& [code, color, format] = info.param;
    return "Code" + code + "_" + colours[static_cast<int>(color)] + "_" +
           std::string(NameOf(format));
}

INSTANTIATE_TEST_SUITE_P(Files, PeersRead,
                         testing::Combine(testing::Values("0", "90210", "123456789012345678"),
                                          testing::ValuesIn(kAllBarColors),
                                          testing::Values(ImageFormat::Bmp, ImageFormat::Png,
                                                          ImageFormat::Svg, ImageFormat::Pdf)),
                         NameOfCase);

// Where the dark pixels of a row of a rendering lie.
struct RowMeasure {
    int firstDark = -1;
    int lastDark = -1;
    int firstRunWidth = 0;
};

RowMeasure MeasureRow(const RgbImage& image, int y) {
    RowMeasure measure;
    for (int x = 0; x < image.width; ++x) {
        const std::uint32_t p = image.At(x, y);
        const int light = ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) / 3;
        if (light < 128) {
            if (measure.firstDark < 0) {
                measure.firstDark = x;
            }
            if (measure.lastDark == x - 1 && measure.firstRunWidth == x - measure.firstDark) {
                ++measure.firstRunWidth;
            } else if (measure.firstDark == x) {
                measure.firstRunWidth = 1;
            }
            measure.lastDark = x;
        }
    }
    return measure;
}

class PhysicalSize : public testing::TestWithParam<ImageFormat> {};

// --xdim 0.25 --quiet-zone 10 rendered at 600 dpi: the narrow bar measures 0.25 mm and each
// quiet zone 2.5 mm, within one pixel (0.042 mm).
TEST_P(PhysicalSize, NarrowBarAndQuietZonesMeasureWhatWasAsked) {
    TempFolder folder;
    const ImageFormat format = GetParam();
    const std::string code = "90210";
    const std::string path =
        WriteCode(folder, code, BarColor::Black, format, {std::nullopt, 0.25, std::nullopt, 10});
    const RgbImage image = DecodePng(ReadBytes(CheckAndRender(folder, path, format, 600)));

    // The symbol's own light pixels at the ends of its top row: its cells end in a gap.
    MonoBits bits;
    SymbolBits(code.c_str(), true, bits);
    const std::string symbolTop =
        PixelString(bits.Bits() + (bits.Height() - 1) * bits.Stride(), bits.Width());
    const auto leading = static_cast<double>(symbolTop.find('0'));
    const auto trailing = static_cast<double>(symbolTop.size() - 1 - symbolTop.rfind('0'));
    ASSERT_EQ(bits.Width(), 168); // 7 characters with the asterisks

    const double pixelsPerMm = 600 / kMmPerInch;
    const double xdim = 0.25 * pixelsPerMm;
    // The rendering is whole pixels, the page not: distances are taken from its edges.
    const double pageWidth = (168 + 20) * xdim;
    EXPECT_NEAR(image.width, pageWidth, 1.0);
    EXPECT_NEAR(image.height, 100 * xdim, 1.0);
    // A row through the bars; the start character begins with a narrow bar.
    const RowMeasure row = MeasureRow(image, static_cast<int>(image.height * 0.1));
    EXPECT_NEAR(row.firstDark, (10 + leading) * xdim, 1.0);
    EXPECT_NEAR(pageWidth - (row.lastDark + 1), (10 + trailing) * xdim, 1.0);
    EXPECT_NEAR(row.firstRunWidth, xdim, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Vector, PhysicalSize, testing::Values(ImageFormat::Svg, ImageFormat::Pdf),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

// A line of pdfinfo's report, such as "Title:           90210".
std::string PdfInfoLine(const std::string& pdf, const std::string& key) {
    const std::string info = "\n" + RunProcess({"pdfinfo", pdf}).out;
    const std::size_t at = info.find("\n" + key + ":");
    return at == std::string::npos ? "" : info.substr(at + 1, info.find('\n', at + 1) - at - 1);
}

class CliPeersRead : public testing::TestWithParam<ImageFormat> {};

// A batch in each format, PDF through orvane-cli's page module: every file reads back.
TEST_P(CliPeersRead, EveryFileOfABatch) {
    const ImageFormat format = GetParam();
    TempFolder folder;
    WriteBytes(folder / "codes.txt", AsBytes("0\n90210\n123456789012345678\n"));
    const ProcessResult run =
        RunProcess({ORVANE_CLI, "-a", "-c", "blue", "--quiet-zone", "10", "-f",
                    std::string(NameOf(format)), "-b", folder / "codes.txt", "-d", folder / "out"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    for (const std::string code : {"0", "90210", "123456789012345678"}) {
        const std::string path =
            (folder.Path() / "out" / (code + std::string(FileExtensionOf(format)))).string();
        EXPECT_EQ(ZbarRead(CheckAndRender(folder, path, format, 300)).out, code + "\n") << path;
        if (format == ImageFormat::Pdf) {
            EXPECT_EQ(PdfInfoLine(path, "Title"), "Title:           " + code);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, CliPeersRead,
                         testing::Values(ImageFormat::Bmp, ImageFormat::Png, ImageFormat::Svg,
                                         ImageFormat::Pdf),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

// One PDF of a physical size: a page of (7 characters x 24 + 2 x 10) x 100 narrow bars of
// 0.25 mm, 47 x 25 mm, which is 133.228 x 70.866 points.
TEST(CliPdf, APageOfTheAskedSizeThatReadsBack) {
    TempFolder folder;
    const std::string pdf = folder / "code.pdf";
    const ProcessResult run =
        RunProcess({ORVANE_CLI, "-a", "--xdim", "0.25", "--quiet-zone", "10", "-o", pdf, "90210"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(PdfInfoLine(pdf, "Title"), "Title:           90210");
    EXPECT_EQ(PdfInfoLine(pdf, "Page size"), "Page size:       133.228 x 70.8661 pts");
    EXPECT_EQ(ZbarRead(CheckAndRender(folder, pdf, ImageFormat::Pdf, 600)).out, "90210\n");
}

} // namespace
