// Images of laid-out pages: at a printer's resolution exactly the dots that printer's PDF
// of the page gives (the preview is the print), at other resolutions the same page scaled,
// and pages in millimetres drawn from their vectors.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "output/labels/LabelBarcodes.h"
#include "output/labels/LabelPageLayout.h"
#include "output/labels/LabelPages.h"
#include "platform/cairo/CairoText.h"
#include "platform/cairo/DotPdfSink.h"
#include "platform/cairo/PageImageSink.h"
#include "platform/files/AtomicFile.h"
#include "tests/support/DotImage.h"
#include "tests/support/KnownLabelProducts.h"
#include "tests/support/RunBarcodes.h"
#include "tests/support/RunProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/VectorFiles.h"

namespace {

// The first sheet of labels of the standard symbol, with their line of text, on Avery 5160
// laid at `dpi` (or in millimetres for 0).
LabelPage StandardLabelPage(int dpi) {
    const LabelBarcodes barcodes = StandardBarcodes({"IT-00042", "A-03-17", "Z9", "IT-00042"});
    const LabelProduct product = known_labels::Avery5160();
    const LabelPlan plan =
        dpi > 0 ? PlanLabels(product, barcodes, {}, dpi) : PlanLabels(product, barcodes, {});
    return LayLabelPage(plan, barcodes, 0);
}

// The image's pixels darker than half, as dots.
DotImage DarkOf(const PageImage& image) {
    DotImage dots(image.width, image.height);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            dots.Set(x, y, image.At(x, y) < 128);
        }
    }
    return dots;
}

long Differences(const DotImage& a, const DotImage& b) {
    long differ = std::abs(a.Width() - b.Width()) + std::abs(a.Height() - b.Height());
    for (int y = 0; y < std::min(a.Height(), b.Height()); ++y) {
        for (int x = 0; x < std::min(a.Width(), b.Width()); ++x) {
            differ += a.Dark(x, y) != b.Dark(x, y) ? 1 : 0;
        }
    }
    return differ;
}

TEST(PageImageSink, AtThePrintersResolutionTheDotsOfItsPdf) {
    for (const int dpi : {203, 300}) {
        SCOPED_TRACE(std::to_string(dpi) + " dpi");
        CairoTextRasterizer text;
        const LabelPage page = StandardLabelPage(dpi);
        TempFolder folder;
        const std::string pdf = folder / "labels.pdf";
        {
            AtomicFile file(pdf, SyncToDisk::No);
            DotPdfSink sink(file, "labels", &text);
            sink.Page(page);
            sink.Finish();
            file.Commit();
        }
        const ProcessResult run = RenderPdfPage(pdf, folder / "page", dpi, PagePixels::Mono);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const DotImage printed = DotImage::ReadPnm(folder / "page.pbm");

        PageImageSink preview(dpi, &text);
        preview.Page(page);
        const PageImage& image = preview.Image();
        // Only black and white: every pixel a dot.
        for (const std::uint8_t grey : image.grey) {
            ASSERT_TRUE(grey == 0 || grey == 255) << int{grey};
        }
        const DotImage shown = DarkOf(image);
        EXPECT_GT(shown.DarkCount(), 10000);
        EXPECT_EQ(Differences(shown, printed), 0);
    }
}

// At half the printer's resolution the page is the same size, its labels where they were,
// the bars of two dots grey or black; a page laid in millimetres shows its vectors.
TEST(PageImageSink, AtAnyResolutionThePageScaled) {
    CairoTextRasterizer text;
    PageImageSink full(300, &text);
    full.Page(StandardLabelPage(300));
    const DotImage::Box inked = DarkOf(full.Image()).DarkBox();

    PageImageSink half(150, &text);
    half.Page(StandardLabelPage(300));
    EXPECT_EQ(half.Image().width, 1275); // 8.5 in
    EXPECT_EQ(half.Image().height, 1650);
    const DotImage::Box halfInk = DarkOf(half.Image()).DarkBox();
    EXPECT_NEAR(halfInk.left, inked.left / 2.0, 1);
    EXPECT_NEAR(halfInk.top, inked.top / 2.0, 1);
    EXPECT_NEAR(halfInk.width, inked.width / 2.0, 2);
    EXPECT_NEAR(halfInk.height, inked.height / 2.0, 2);

    PageImageSink vectors(150, &text);
    vectors.Page(StandardLabelPage(0));
    const DotImage::Box vectorInk = DarkOf(vectors.Image()).DarkBox();
    EXPECT_NEAR(vectorInk.left, halfInk.left, 3);
    EXPECT_NEAR(vectorInk.top, halfInk.top, 3);
    EXPECT_NEAR(vectorInk.width, halfInk.width, 6);
    EXPECT_NEAR(vectorInk.height, halfInk.height, 6);
}

} // namespace
