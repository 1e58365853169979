#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "output/labels/LabelPage.h"

class BarcodeImage;
class StencilPdf;
class OutputFile;
class TextRasterizer;

// Paints 1-bit images of a page's dots onto cairo or into a PDF of stencils (StencilPdf),
// one unit a dot, so that what a renderer of that resolution makes of them is exactly
// those dots. Each image is painted one pixel
// per dot across, its corner a small part of a dot past the corner of its first dot, with
// a border of light dots; rows that repeat become one row stretched over them, from
// nearly the middle of their first dot to nearly the middle of their last. Renderers
// differ at an image's edges: poppler darkens every dot the image touches, Ghostscript,
// whose grid a page whose size is not whole dots moves by part of a dot, the dots whose
// centres an image at one pixel a dot covers and every dot a stretched one touches.
// Either way every dot inside takes its own pixel, what the edges gain or lose is border,
// and a stretched row darkens exactly its rows.
//
// Rows that are not stretched (lines of text) are painted in the pieces between the
// columns that are light in all of them, nearly always a glyph each. A piece painted again
// with the same dots is the same stencil, which a PDF holds once: a run of labels holds
// each glyph once, and a code's bars once however often it recurs.
class DotStencils {
public:
    // The stencils are sampled with `filter`: CAIRO_FILTER_NEAREST where a unit is a dot
    // (or a whole number of pixels), a smoothing one for an image at another resolution.
    explicit DotStencils(cairo_filter_t filter = CAIRO_FILTER_NEAREST) : m_filter(filter) {}
    // The stencils are written into `pdf` instead, once each, and painted on its page,
    // `pointsPerDot` points a dot.
    DotStencils(StencilPdf& pdf, double pointsPerDot) : m_pdf(&pdf), m_pointsPerDot(pointsPerDot) {}
    ~DotStencils();
    DotStencils(const DotStencils&) = delete;
    DotStencils& operator=(const DotStencils&) = delete;

    // Paints the dark dots of `image` onto `cairo` (in dots) with its top-left pixel on dot
    // (left, top), only what lies inside the `width` x `height` dots of the page, in the
    // source of `cairo` (none for a PDF of stencils). Throws what a failure of cairo or of
    // the PDF's file means.
    void Paint(cairo_t* cairo, const BarcodeImage& image, long left, long top, long width,
               long height);

private:
    struct KeptStencil {
        cairo_surface_t* surface = nullptr; // drawn on cairo
        std::size_t pdfStencil = 0;         // or in m_pdf
    };
    using Kept = std::unordered_map<std::string, KeptStencil>; // key: dots, width, rows

    // The stencils kept of `rows` rows, with room for one more.
    Kept& KeptFor(long rows);
    // The surface of a stencil of `rows` rows of `widthDots` dots in cairo's 1-bit layout,
    // made once for the same dots.
    cairo_surface_t* Stencil(const std::vector<std::uint8_t>& dots, long widthDots, long rows);
    // Its number in m_pdf, written once for the same dots.
    std::size_t PdfStencil(const std::vector<std::uint8_t>& dots, long widthDots, long rows);
    // Lets every stencil of `kept` go.
    static void LetGo(Kept& kept);

    cairo_filter_t m_filter = CAIRO_FILTER_NEAREST;
    StencilPdf* m_pdf = nullptr;
    double m_pointsPerDot = 1;
    Kept m_rows;   // stretched rows: a code's bars
    Kept m_pieces; // pieces of the other rows: glyphs
    // Kept between pieces, so that a piece seen before takes no memory of its own.
    std::vector<std::uint8_t> m_dots; // the piece's dots
    std::string m_key;                // its key
};

// Draws the labels of a page laid in dots onto `cairo` (in dots): each one's bars and text
// through `text` as a 1-bit image of its box, painted through `stencils` with dot (0, 0)
// of the labels on dot (originX, originY) of the page. Only the page's dots are drawn.
// Throws std::bad_alloc when an image cannot be had, and what cairo and the rasterizer
// throw.
void PaintDotLabels(cairo_t* cairo, const LabelPage& page, DotStencils& stencils,
                    TextRasterizer* text, long originX = 0, long originY = 0);

// Writes pages laid in a printer's dots as a PDF document into a file, page after page as
// they come (StencilPdf): every label's bars and text as the dots a printer of the page's
// resolution prints of them (DotStencils), black on white; only the labels' dots are
// written, not the blank rest of the page. A page is as wide as its paper and the whole number of
// points nearest its height high (PageHeightPoints): Ghostscript, which renders PDF for CUPS's
// printer drivers, lays a page out from its bottom edge in whole points, which would move
// the dots of any other height by part of a dot.
class DotPdfSink final : public PageSink {
public:
    // The most dots a page may have: an image may cover it all, and takes a bit per dot.
    static constexpr double kMaxPageDots = 1024.0 * 1024 * 1024;

    // The size in dots of a page of `widthMm` x `heightMm`, rounded up; whether it stays
    // within kMaxPageDots.
    static bool PageFits(double widthMm, double heightMm, int dpi);

    // The height of a page of `mm` millimetres, in the whole points nearest to it (at
    // least one).
    static double PageHeightPoints(double mm);

    // The document goes to `file`, which must outlive the sink, titled `title`; the pages'
    // text is set through `text`. Dot (0, 0) of the labels lies at dot (originX, originY)
    // from a page's top-left corner: the corner of what a printer can print on.
    DotPdfSink(OutputFile& file, std::string title, TextRasterizer* text, long originX = 0,
               long originY = 0);
    ~DotPdfSink();
    DotPdfSink(const DotPdfSink&) = delete;
    DotPdfSink& operator=(const DotPdfSink&) = delete;

    // Draws a page laid in dots (its dpi set) that PageFits. Throws EncodeError for a page
    // without a resolution or too large, std::bad_alloc when a label's image cannot be
    // had, and what the file, cairo and the rasterizer throw.
    void Page(const LabelPage& page) override;

    // The size in dots of a page of `mm` millimetres: what it covers, rounded up.
    static long DotsOf(double mm, int dpi);

    // Writes the rest of the document, which needs a page. Throws what the file throws, or
    // EncodeError. A document not finished stays unfinished in the file, which its owner
    // then drops.
    void Finish();

private:
    OutputFile& m_file;
    std::string m_title;
    TextRasterizer* m_text;
    long m_originX;
    long m_originY;
    std::unique_ptr<StencilPdf> m_document;
    std::unique_ptr<DotStencils> m_stencils; // for pages of m_dpi
    int m_dpi = 0;
};
