/*
 * Draws one barcode on a single page, background, bars, then text, in pixel coordinates under one
 * scale.
 */
#include "CairoPdfWriter.h"

#include "CairoPdfDocument.h"
#include "CairoText.h"
#include "output/images/Units.h"
#include "output/images/VectorBarcode.h"

void CairoPdfWriter::WritePdf(OutputFile& file, const VectorBarcode& barcode) {
    CairoPdfDocument document(file, barcode.WidthMm() * kPointsPerMm,
                              barcode.HeightMm() * kPointsPerMm, barcode.title);
    cairo_t* page = document.Page();
    // At 72 points to 25.4 mm, a pixel of 0.254 mm comes to 0.72 points.
    const double pointsPerPixel = barcode.pixelMm * kPointsPerMm;
    cairo_scale(page, pointsPerPixel, pointsPerPixel);
    // White under the bars, so that the quiet zones stay light wherever the page is placed.
    cairo_rectangle(page, 0, 0, barcode.width, barcode.height);
    cairo_set_source_rgb(page, 1, 1, 1);
    cairo_fill(page);
    for (const BarRect& bar : barcode.bars) {
        cairo_rectangle(page, bar.x, bar.y, bar.width, bar.height);
    }
    const PaletteEntry color = PaletteEntryOf(barcode.color);
    // Cairo takes channels from 0 to 1, so 255 becomes 1.0; the source stays set for the text.
    cairo_set_source_rgb(page, color.red / 255.0, color.green / 255.0, color.blue / 255.0);
    cairo_fill(page);
    for (const TextRun& run : barcode.texts) {
        ShowTextRun(page, run);
    }
    // Needs no EndPage before it: finishing the surface also emits the page being drawn.
    document.Finish();
}
