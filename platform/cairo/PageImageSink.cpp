/*
 * Renders a page of labels into a grey image in memory at the sink's own resolution. Page gathers
 * the ink as coverage on a cairo surface, from 1-bit label images if the page is laid in dots,
 * else from outlines in millimetres, and then inverts it into m_image. Each call overwrites
 * m_image, so it holds the latest page only.
 */
#include "PageImageSink.h"

#include <cairo.h>

#include <memory>
#include <new>

#include "CairoPdfDocument.h"
#include "CairoText.h"
#include "DotPdfSink.h"
#include "output/images/Units.h"

namespace {

struct SurfaceRelease {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextRelease {
    void operator()(cairo_t* cairo) const { cairo_destroy(cairo); }
};

void ThrowIfFailed(cairo_status_t status) {
    if (status != CAIRO_STATUS_SUCCESS) {
        ThrowCairoFailure(status);
    }
}

} // namespace

// The rasterizer serves pages laid in dots; text in millimetres goes through ShowTextRun instead.
PageImageSink::PageImageSink(int dpi, TextRasterizer* text) : m_dpi(dpi), m_text(text) {}

void PageImageSink::Page(const LabelPage& page) {
    const long width = DotPdfSink::DotsOf(page.widthMm, m_dpi);
    const long height = DotPdfSink::DotsOf(page.heightMm, m_dpi);
    // The sides are tested one by one because PageFits looks only at their product, which is also
    // small when a side is zero.
    if (width <= 0 || height <= 0 || !DotPdfSink::PageFits(page.widthMm, page.heightMm, m_dpi)) {
        throw std::bad_alloc(); // more pixels than an image may have
    }
    // The ink, as coverage: A8 is cairo's one-byte format.
    const std::unique_ptr<cairo_surface_t, SurfaceRelease> surface(cairo_image_surface_create(
        CAIRO_FORMAT_A8, static_cast<int>(width), static_cast<int>(height)));
    ThrowIfFailed(cairo_surface_status(surface.get()));
    {
        const std::unique_ptr<cairo_t, ContextRelease> cairo(cairo_create(surface.get()));
        cairo_t* draw = cairo.get();
        cairo_set_source_rgb(draw, 0, 0, 0);
        if (page.dpi > 0) {
            // A page laid at 300 dpi and shown at 600 gets a scale of 2.
            const double scale = static_cast<double>(m_dpi) / page.dpi;
            cairo_scale(draw, scale, scale);
            DotStencils stencils(m_dpi == page.dpi ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
            PaintDotLabels(draw, page, stencils, m_text);
        } else {
            const double scale = m_dpi / kMmPerInch;
            cairo_scale(draw, scale, scale);
            for (const LabelContent& label : page.labels) {
                for (const BarRect& bar : label.bars) {
                    cairo_rectangle(draw, bar.x, bar.y, bar.width, bar.height);
                }
            }
            // All bars are filled as one path: filled singly, two bars that each cover half a
            // pixel could leave it at 0.75 coverage.
            cairo_fill(draw);
            for (const LabelContent& label : page.labels) {
                for (const TextRun& run : label.texts) {
                    ShowTextRun(draw, run);
                }
            }
        }
        // A cairo context keeps its first error, so this catches a failure of any drawing call
        // above.
        ThrowIfFailed(cairo_status(draw));
    }
    cairo_surface_flush(surface.get());
    const unsigned char* ink = cairo_image_surface_get_data(surface.get());
    const auto stride = static_cast<std::size_t>(cairo_image_surface_get_stride(surface.get()));
    m_image.width = static_cast<int>(width);
    m_image.height = static_cast<int>(height);
    m_image.grey.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (long y = 0; y < height; ++y) {
        for (long x = 0; x < width; ++x) {
            // Surface rows may be padded, grey rows are not: at width 5 and stride 8, pixel (2, 1)
            // goes from byte 10 to byte 7.
            m_image.grey[static_cast<std::size_t>(y * width + x)] = static_cast<std::uint8_t>(
                255 - ink[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x)]);
        }
    }
}
