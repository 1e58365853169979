#pragma once

#include <cairo.h>

#include <mutex>
#include <string>

#include "GlyphDots.h"
#include "output/images/TextRasterizer.h"
#include "output/labels/TextMeasure.h"

struct TextRun;

// Text as barcodes and labels carry it, set in DejaVu Sans or in the family a run names,
// found through fontconfig (CairoFonts.h). A missing font is an EncodeError that names it
// (DejaVu Sans with its Debian package).

// Throws the EncodeError that drawing text in the family (empty: DejaVu Sans) would throw,
// so that a missing font can be said before anything is written or printed.
void CheckTextFont(const std::string& family = {});

// Draws a line of text as text (selectable in a PDF, its font embedded) in the context's
// current unit and source: centred on the run's point, the glyphs' outlines unhinted, so
// that it has the same width at any size.
void ShowTextRun(cairo_t* cairo, const TextRun& run);

// Sets lines of text into 1-bit images with cairo: the glyphs hinted to whole pixels and
// without smoothing, which is how a printer of that resolution shows them sharpest. Safe
// to call from several threads at once.
class CairoTextRasterizer final : public TextRasterizer {
public:
    void Rasterize(const TextRun& run, BarcodeImage& image) override;

private:
    std::mutex m_mutex; // one line at a time: the font's glyph cache is shared
    GlyphDots m_glyphs; // the glyphs of every line, set once each
};

// Measures lines of text with cairo: set at whole pixels as CairoTextRasterizer sets them,
// or as the outlines that ShowTextRun draws. For one thread at a time.
class CairoTextMeasure final : public TextMeasure {
public:
    double CentredWidth(const TextRun& run, bool pixels) override;
    bool Covers(const std::string& font, std::string_view text) override;
};
