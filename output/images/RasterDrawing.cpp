#include "RasterDrawing.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "BarcodeImage.h"
#include "Drawing.h"
#include "EncodeError.h"
#include "TextRasterizer.h"

void RasterizeDrawing(const Drawing& drawing, double originX, double originY, BarcodeImage& image,
                      TextRasterizer* text) {
    // Bars one after another that span the same rows (a barcode's, nearly always all of
    // them) are darkened together: their columns are worked out once for all those rows.
    std::vector<BarcodeImage::ColumnSpan> columns;
    std::int64_t top = 0;
    std::int64_t bottom = 0;
    for (const BarRect& bar : drawing.bars) {
        const std::int64_t barTop = std::llround(bar.y - originY);
        const std::int64_t barBottom = std::llround(bar.y + bar.height - originY);
        if (barTop != top || barBottom != bottom) {
            image.DarkenColumns(top, bottom - top, columns);
            columns.clear();
            top = barTop;
            bottom = barBottom;
        }
        columns.push_back(
            {std::llround(bar.x - originX), std::llround(bar.x + bar.width - originX)});
    }
    image.DarkenColumns(top, bottom - top, columns);
    if (!drawing.texts.empty() && text == nullptr) {
        throw EncodeError("text cannot be drawn into images in this build");
    }
    for (TextRun run : drawing.texts) {
        Shift(run, -originX, -originY);
        text->Rasterize(run, image);
    }
}
