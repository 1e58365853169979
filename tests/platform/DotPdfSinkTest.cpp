// Pages laid in a printer's dots as PDF: rendered by poppler and by Ghostscript at that
// resolution, every dot is where the labels put it, on every page; failures of the file
// are told.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "barcode/CCode39Symbol.h"
#include "barcode/ComposeMonoBits.h"
#include "barcode/MonoBits.h"
#include "output/files/FileError.h"
#include "output/images/EncodeError.h"
#include "output/images/VectorBarcode.h"
#include "platform/cairo/DotPdfSink.h"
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

// A symbol's rows, as the Print command composes them.
struct Image {
    MonoBits bits;
};

void Compose(const char* code, Image& image) {
    CCode39Symbol symbol;
    symbol.SetAsterisks(true);
    symbol.SetText(code);
    ASSERT_TRUE(image.bits.Allocate(symbol.Length()));
    ComposeMonoBits(symbol, image.bits);
}

// The symbol as a label at dot (x, y), each of its pixels scaleX x scaleY dots.
LabelContent Label(const Image& image, long x, long y, int scaleX, int scaleY) {
    LabelContent label;
    for (const BarRect& bar : MergedBarRects(image.bits)) {
        label.bars.push_back(
            {x + bar.x * scaleX, y + bar.y * scaleY, bar.width * scaleX, bar.height * scaleY});
    }
    label.box = {static_cast<double>(x), static_cast<double>(y),
                 static_cast<double>(image.bits.Width() * scaleX),
                 static_cast<double>(image.bits.Height() * scaleY)};
    return label;
}

// Where the symbol's pixels put their dots, worked out pixel by pixel from its rows.
void Expect(Dots& dots, const Image& image, long x, long y, int scaleX, int scaleY) {
    const long width = image.bits.Width();
    const long height = image.bits.Height();
    for (long row = 0; row < height * scaleY; ++row) {
        const std::uint8_t* pixels =
            image.bits.Bits() + (height - 1 - row / scaleY) * image.bits.Stride();
        for (long column = 0; column < width * scaleX; ++column) {
            const long source = column / scaleX;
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

struct Placed {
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
    std::vector<Placed> labels;
};

const DotCase kDotCases[] = {
    {"RollAt203", 203, 50, 25, {{"123456", 7, 11, 1, 1}}},
    {"RollAt203TwoDotsAPixel", 203, 50, 25, {{"42", 3, 2, 2, 2}}},
    {"LabelsAt300", 300, 101.6, 152.4, {{"1", 0, 0, 3, 3}, {"12345678", 101, 333, 2, 2}}},
    {"UnequalScales", 300, 60, 30, {{"7", 17, 5, 3, 1}}},
    // 590.55 x 295.28 dots: the page's far edges, and Ghostscript's grid, fall inside dots.
    {"RollAt300", 300, 50, 25, {{"0815", 40, 100, 1, 1}, {"99", 455, 190, 1, 1}}},
    // Labels past the page's edges, and one drawn over another.
    {"PastTheEdges",
     203,
     50,
     25,
     {{"31", -30, -50, 1, 1}, {"2", 350, 150, 2, 2}, {"1", 0, 0, 1, 1}}},
};

void PrintTo(const DotCase& c, std::ostream* out) { *out << c.name; }

class DotPdfSinkTest : public ::testing::TestWithParam<std::tuple<DotCase, Renderer>> {};

TEST_P(DotPdfSinkTest, EveryDotWhereTheLabelsPutIt) {
    const auto& [c, renderer] = GetParam();
    TempFolder folder;
    const std::string pdf = folder / "dots.pdf";
    AtomicFile file(pdf, SyncToDisk::No);
    DotPdfSink sink(file, "dots", nullptr);
    LabelPage page{0, c.widthMm, c.heightMm, c.dpi, {}};
    Dots expected(static_cast<int>(c.widthMm * c.dpi / 25.4 + 1),
                  static_cast<int>(c.heightMm * c.dpi / 25.4 + 1));
    for (const Placed& s : c.labels) {
        Image image;
        Compose(s.code, image);
        page.labels.push_back(Label(image, s.x, s.y, s.scaleX, s.scaleY));
        Expect(expected, image, s.x, s.y, s.scaleX, s.scaleY);
    }
    sink.Page(page);
    sink.Finish();
    file.Commit();
    EXPECT_EQ(Differences(Render(folder, pdf, c.dpi, 1, renderer), expected), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, DotPdfSinkTest,
    ::testing::Combine(::testing::ValuesIn(kDotCases),
                       ::testing::Values(Renderer::Poppler, Renderer::Ghostscript)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == Renderer::Poppler ? "ByPoppler" : "ByGhostscript");
    });

// Each page has its own dots and its own size, and the sink's origin moves every label by
// whole dots.
TEST(DotPdfSink, PagesOfTheirOwnAndAnOrigin) {
    TempFolder folder;
    const std::string pdf = folder / "pages.pdf";
    AtomicFile file(pdf, SyncToDisk::No);
    DotPdfSink sink(file, "Étiquettes, 2 pages", nullptr, 12, 9);
    const char* codes[] = {"1", "987"};
    const double heights[] = {40, 30};
    std::vector<Dots> expected;
    for (int i = 0; i < 2; ++i) {
        Image image;
        Compose(codes[i], image);
        sink.Page({static_cast<std::size_t>(i), 80, heights[i], 203, {Label(image, 4, 6, 3, 2)}});
        Dots dots(static_cast<int>(80 * 203 / 25.4 + 1),
                  static_cast<int>(heights[i] * 203 / 25.4 + 1));
        Expect(dots, image, 12 + 4, 9 + 6, 3, 2);
        expected.push_back(dots);
    }
    sink.Finish();
    file.Commit();
    const std::string info = RunProcess({"pdfinfo", "-f", "1", "-l", "2", pdf}).out;
    EXPECT_THAT(info, ::testing::ContainsRegex("\nPages: +2\n"));
    EXPECT_THAT(info, ::testing::HasSubstr("Title:           Étiquettes, 2 pages\n"));
    EXPECT_THAT(info, ::testing::HasSubstr("Creator:         Orvane\n"));
    EXPECT_EQ(RunProcess({"qpdf", "--check", pdf}).exitCode, 0);
    // 40 mm is 113.39 points, 30 mm 85.04: the whole points nearest.
    EXPECT_THAT(info, ::testing::ContainsRegex("Page +1 size: +226\\.772 x 113 pts"));
    EXPECT_THAT(info, ::testing::ContainsRegex("Page +2 size: +226\\.772 x 85 pts"));
    for (int page = 0; page < 2; ++page) {
        EXPECT_EQ(Differences(Render(folder, pdf, 203, page + 1), expected[page]), 0)
            << "page " << page + 1;
    }
}

// The images of the dots a page repeats are in the document once: a second page like the
// first adds none, and a page that shows a code twice holds it twice (a page's resources
// name each image once), every dot still where its label puts it.
TEST(DotPdfSink, WhatRecursIsWrittenOnce) {
    const auto imagesOf = [](const std::string& pdf) {
        const ProcessResult listed = RunProcess({"pdfimages", "-list", pdf});
        EXPECT_EQ(listed.exitCode, 0) << listed.err;
        std::set<std::string> objects; // "object generation" of each image drawn
        std::istringstream lines(listed.out);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream fields(line);
            std::vector<std::string> words{std::istream_iterator<std::string>(fields), {}};
            if (words.size() >= 12 && words[2] == "stencil") {
                objects.insert(words[10] + " " + words[11]);
            }
        }
        return objects.size();
    };
    Image image;
    Compose("42", image);
    const LabelPage page{0, 50, 50, 203, {Label(image, 10, 10, 1, 1), Label(image, 10, 200, 1, 1)}};
    TempFolder folder;
    std::vector<std::size_t> images;
    for (const int pages : {1, 2}) {
        const std::string pdf = folder / ("pages-" + std::to_string(pages) + ".pdf");
        AtomicFile file(pdf, SyncToDisk::No);
        DotPdfSink sink(file, "recurring", nullptr);
        for (int i = 0; i < pages; ++i) {
            sink.Page(page);
        }
        sink.Finish();
        file.Commit();
        images.push_back(imagesOf(pdf));
        EXPECT_EQ(RunProcess({"qpdf", "--check", pdf}).exitCode, 0);
        Dots expected(static_cast<int>(50 * 203 / 25.4 + 1), static_cast<int>(50 * 203 / 25.4 + 1));
        Expect(expected, image, 10, 10, 1, 1);
        Expect(expected, image, 10, 200, 1, 1);
        EXPECT_EQ(Differences(Render(folder, pdf, 203, pages), expected), 0);
    }
    // Each piece of the label twice on the page, once for each label; none again.
    EXPECT_GT(images[0], 0u);
    EXPECT_EQ(images[0] % 2, 0u);
    EXPECT_EQ(images[1], images[0]);
}

TEST(DotPdfSink, AFileThatFailsIsThrown) {
    MemoryFile file;
    file.FailBlock(
        0, FileError(FileErrorCause::DiskFull, "/full/labels.pdf", "No space left on device"));
    DotPdfSink sink(file, "job", nullptr);
    Image image;
    Compose("42", image);
    try {
        sink.Page({0, 50, 25, 203, {Label(image, 0, 0, 1, 1)}});
        sink.Finish();
        ADD_FAILURE() << "the file's failure was not thrown";
    } catch (const FileError& error) {
        EXPECT_EQ(error.Path(), "/full/labels.pdf");
    }
}

TEST(DotPdfSink, APageTooLargeForItsDotsIsRefusedWithNothingWritten) {
    MemoryFile file;
    DotPdfSink sink(file, "job", nullptr);
    // 5 x 5 m at 4800 dpi: 3.6e10 dots.
    EXPECT_FALSE(DotPdfSink::PageFits(5000, 5000, 4800));
    EXPECT_TRUE(DotPdfSink::PageFits(210, 297, 1200));
    EXPECT_THROW(sink.Page({0, 5000, 5000, 4800, {}}), EncodeError);
    // Nor is a page laid in millimetres drawn as dots.
    EXPECT_THROW(sink.Page({0, 50, 25, 0, {}}), EncodeError);
    EXPECT_THROW(sink.Finish(), EncodeError);
    EXPECT_TRUE(file.Bytes().empty());
}

} // namespace
