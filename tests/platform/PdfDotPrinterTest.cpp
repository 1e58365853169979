// Pages in a printer's dots as PDF: rendered by pdftoppm at that resolution, every dot is
// where the stretched images put it, on every page; failures of the file are told.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "barcode/CCode39Symbol.h"
#include "barcode/ComposeMonoBits.h"
#include "barcode/MonoBits.h"
#include "output/commands/PrintBarcode.h"
#include "output/files/FileError.h"
#include "platform/cairo/PdfDotPrinter.h"
#include "platform/files/AtomicFile.h"
#include "tests/support/DotImage.h"
#include "tests/support/MemoryFile.h"
#include "tests/support/RunProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/VectorFiles.h"

namespace {

using Dots = DotImage;

// The renderers of a printing system: poppler, and Ghostscript, through which CUPS turns
// a PDF into a printer's dots. They differ at the edges of an image, and Ghostscript moves
// a page whose size is not whole dots by part of a dot.
enum class Renderer { Poppler, Ghostscript };

void PrintTo(Renderer renderer, std::ostream* os) {
    *os << (renderer == Renderer::Poppler ? "Poppler" : "Ghostscript");
}

// Renders page `page` (from 1) of the PDF at `dpi` in black and white.
Dots Render(const TempFolder& folder, const std::string& pdf, int dpi, int page,
            Renderer renderer = Renderer::Poppler) {
    const std::string out = folder / "page";
    const ProcessResult run =
        renderer == Renderer::Poppler
            ? RenderPdfPage(pdf, out, dpi, PagePixels::Mono, page)
            : RunProcess({"gs", "-q", "-dSAFER", "-dNOPAUSE", "-dBATCH", "-sDEVICE=pbmraw",
                          "-r" + std::to_string(dpi), "-dFirstPage=" + std::to_string(page),
                          "-dLastPage=" + std::to_string(page), "-sOutputFile=" + out + ".pbm",
                          pdf});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return DotImage::ReadPnm(out + ".pbm");
}

// A symbol's rows, as the Print command hands them to a printer.
struct Image {
    MonoImageInfo info;
    MonoBits bits;
};

void Compose(const char* code, Image& image) {
    CCode39Symbol symbol;
    symbol.SetAsterisks(true);
    symbol.SetText(code);
    ASSERT_TRUE(image.bits.Allocate(symbol.Length()));
    ComposeMonoBits(symbol, image.bits);
    image.info = PrintImageInfo(symbol.Length());
}

// Where an image stretched to width x height dots at (x, y) puts its dark dots, worked out
// dot by dot: each dot takes the image pixel under its centre.
void Expect(Dots& dots, const Image& image, long x, long y, long width, long height) {
    const long sourceWidth = image.info.width;
    const long sourceHeight = image.info.height;
    for (long row = 0; row < height; ++row) {
        const long sourceRow = (2 * row + 1) * sourceHeight / (2 * height);
        const std::uint8_t* pixels =
            image.bits.Bits() + (sourceHeight - 1 - sourceRow) * image.bits.Stride();
        for (long column = 0; column < width; ++column) {
            const long source = (2 * column + 1) * sourceWidth / (2 * width);
            const bool bitSet = (pixels[source / 8] >> (7 - source % 8)) & 1;
            if (!bitSet && x + column >= 0 && x + column < dots.Width() && y + row >= 0 &&
                y + row < dots.Height()) { // bit 0: black
                dots.Set(static_cast<int>(x + column), static_cast<int>(y + row), true);
            }
        }
    }
}

// The dots that differ between what was printed and what was expected.
long Differences(const Dots& printed, const Dots& expected) {
    long differ = 0;
    for (int y = 0; y < std::min(printed.Height(), expected.Height()); ++y) {
        for (int x = 0; x < std::min(printed.Width(), expected.Width()); ++x) {
            differ += printed.Dark(x, y) != expected.Dark(x, y) ? 1 : 0;
        }
    }
    return differ;
}

struct Stretch {
    const char* code;
    long x;
    long y;
    int scaleX; // dots per image pixel
    int scaleY;
};

struct DotCase {
    const char* name;
    int dpi;
    double widthMm;
    double heightMm;
    std::vector<Stretch> stretches;
};

const DotCase kDotCases[] = {
    {"RollAt203", 203, 50, 25, {{"123456", 7, 11, 1, 1}}},
    {"RollAt203TwoDotsAPixel", 203, 50, 25, {{"42", 3, 2, 2, 2}}},
    {"LabelsAt300", 300, 101.6, 152.4, {{"1", 0, 0, 3, 3}, {"12345678", 101, 333, 2, 2}}},
    {"UnequalScales", 300, 60, 30, {{"7", 17, 5, 3, 1}}},
    // 590.55 x 295.28 dots: the page's far edges, and Ghostscript's grid, fall inside dots.
    {"RollAt300", 300, 50, 25, {{"0815", 40, 100, 1, 1}, {"99", 455, 190, 1, 1}}},
    // Images past the page's edges, and one drawn over another.
    {"PastTheEdges",
     203,
     50,
     25,
     {{"31", -30, -50, 1, 1}, {"2", 350, 150, 2, 2}, {"1", 0, 0, 1, 1}}},
};

void PrintTo(const DotCase& c, std::ostream* out) { *out << c.name; }

class PdfDotPrinterTest : public ::testing::TestWithParam<std::tuple<DotCase, Renderer>> {};

TEST_P(PdfDotPrinterTest, EveryDotWhereTheImagesPutIt) {
    const auto& [c, renderer] = GetParam();
    TempFolder folder;
    const std::string pdf = folder / "dots.pdf";
    AtomicFile file(pdf, SyncToDisk::No);
    PdfDotPrinter printer(file, {c.widthMm, c.heightMm, 0, 0}, c.dpi, "dots");
    ASSERT_GT(printer.StartDoc("job"), 0);
    ASSERT_GT(printer.StartPage(), 0);
    Dots expected(static_cast<int>(c.widthMm * c.dpi / 25.4 + 1),
                  static_cast<int>(c.heightMm * c.dpi / 25.4 + 1));
    for (const Stretch& s : c.stretches) {
        Image image;
        Compose(s.code, image);
        const long width = image.info.width * s.scaleX;
        const long height = image.info.height * s.scaleY;
        ASSERT_TRUE(printer.StretchImage(s.x, s.y, width, height, image.info, image.bits.Bits()));
        Expect(expected, image, s.x, s.y, width, height);
    }
    ASSERT_TRUE(printer.EndPage());
    ASSERT_TRUE(printer.EndDoc());
    file.Commit();
    EXPECT_EQ(Differences(Render(folder, pdf, c.dpi, 1, renderer), expected), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PdfDotPrinterTest,
    ::testing::Combine(::testing::ValuesIn(kDotCases),
                       ::testing::Values(Renderer::Poppler, Renderer::Ghostscript)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == Renderer::Poppler ? "ByPoppler" : "ByGhostscript");
    });

// Each page has its own dots, and the device's origin moves every image by whole dots;
// a stretch that does not scale by a whole number samples as the Print command's does.
TEST(PdfDotPrinter, PagesOfTheirOwnAndAnOrigin) {
    TempFolder folder;
    const std::string pdf = folder / "pages.pdf";
    AtomicFile file(pdf, SyncToDisk::No);
    PdfDotPrinter printer(file, {80, 40, 12, 9}, 203);
    ASSERT_GT(printer.StartDoc("two pages"), 0);
    const char* codes[] = {"1", "987"};
    std::vector<Dots> expected;
    for (const char* code : codes) {
        ASSERT_GT(printer.StartPage(), 0);
        Image image;
        Compose(code, image);
        // 2.5 dots a pixel across, 1.5 down.
        const long width = image.info.width * 5 / 2;
        const long height = image.info.height * 3 / 2;
        ASSERT_TRUE(printer.StretchImage(4, 6, width, height, image.info, image.bits.Bits()));
        Dots dots(static_cast<int>(80 * 203 / 25.4 + 1), static_cast<int>(40 * 203 / 25.4 + 1));
        Expect(dots, image, 12 + 4, 9 + 6, width, height);
        expected.push_back(dots);
        ASSERT_TRUE(printer.EndPage());
    }
    ASSERT_TRUE(printer.EndDoc());
    file.Commit();
    EXPECT_THAT(RunProcess({"pdfinfo", pdf}).out, ::testing::ContainsRegex("\nPages: +2\n"));
    for (int page = 0; page < 2; ++page) {
        EXPECT_EQ(Differences(Render(folder, pdf, 203, page + 1), expected[page]), 0)
            << "page " << page + 1;
    }
}

TEST(PdfDotPrinter, AFileThatFailsFailsTheStepAndSaysWhy) {
    MemoryFile file;
    file.FailBlock(
        0, FileError(FileErrorCause::DiskFull, "/full/labels.pdf", "No space left on device"));
    PdfDotPrinter printer(file, {50, 25, 0, 0}, 203);
    if (printer.StartDoc("job") > 0) {
        ASSERT_GT(printer.StartPage(), 0);
        EXPECT_FALSE(printer.EndPage() && printer.EndDoc());
    }
    ASSERT_TRUE(printer.Failure());
    try {
        std::rethrow_exception(printer.Failure());
    } catch (const FileError& error) {
        EXPECT_EQ(error.Path(), "/full/labels.pdf");
    }
}

TEST(PdfDotPrinter, APageTooLargeForItsDotsStartsNoJob) {
    MemoryFile file;
    // 5 x 5 m at 4800 dpi: 3.6e10 dots.
    PdfDotPrinter printer(file, {5000, 5000, 0, 0}, 4800);
    EXPECT_FALSE(PdfDotPrinter::PageFits({5000, 5000, 0, 0}, 4800));
    EXPECT_TRUE(PdfDotPrinter::PageFits({210, 297, 0, 0}, 1200));
    EXPECT_LT(printer.StartDoc("job"), 0);
    EXPECT_TRUE(file.Bytes().empty());
}

} // namespace
