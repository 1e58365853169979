#include "PrintPages.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "barcode/CCode39Symbol.h"
#include "barcode/ComposeMonoBits.h"
#include "barcode/Geometry.h"
#include "barcode/MonoBits.h"
#include "barcode/StandardSymbol.h"
#include "output/images/OutputSize.h"
#include "output/images/StandardDrawing.h"
#include "output/images/Units.h"

namespace {

// A page of `dpi` dots per inch holding `drawing`, `width` x `height` dots, at dot (0, 0).
LabelPage CodePage(Drawing drawing, double width, double height, double widthMm, double heightMm,
                   int dpi) {
    LabelPage page;
    page.widthMm = widthMm;
    page.heightMm = heightMm;
    page.dpi = dpi;
    LabelContent content;
    static_cast<Drawing&>(content) = std::move(drawing);
    content.box = {0, 0, width, height};
    if (!content.Empty()) {
        page.labels.push_back(std::move(content));
    }
    return page;
}

} // namespace

PrintSize WholeDotPrintSize(std::int32_t length, std::int32_t dpiX, std::int32_t dpiY) {
    return {kCellWidth * length * DotsForXdim(kPrintedMmPerPixel, dpiX),
            kGlyphHeight * DotsForXdim(kPrintedMmPerPixel, dpiY)};
}

VectorBarcode StandardPrintDrawing(const StandardSymbol& symbol, const StandardLook& look,
                                   std::int32_t dpi) {
    const int narrow = DotsForXdim(kPrintedMmPerPixel, dpi);
    const ElementWidths widths = WholeElementWidths(narrow, look.ratio);
    const double barsWidth = StandardSymbolWidth(symbol.Characters().size(), widths);
    const double barHeight =
        std::max(1.0, std::round(StandardBarHeight(barsWidth, DotsToMm(1, dpi), look)));
    return DrawStandardSymbol(symbol.Characters(), look.text ? symbol.Text() : "", widths,
                              barHeight, 0);
}

LabelPage GlyphCodePage(const CCode39Symbol& symbol, double widthMm, double heightMm, int dpi) {
    Drawing drawing;
    const PrintSize size = WholeDotPrintSize(symbol.Length(), dpi, dpi);
    if (symbol.Length() > 0) {
        MonoBits bits;
        if (!bits.Allocate(symbol.Length())) {
            throw std::bad_alloc();
        }
        ComposeMonoBits(symbol, bits);
        // Every pixel of the glyphs a block of dots.
        const double across = static_cast<double>(size.width) / bits.Width();
        const double down = static_cast<double>(size.height) / bits.Height();
        drawing.bars = MergedBarRects(bits);
        for (BarRect& bar : drawing.bars) {
            bar = {bar.x * across, bar.y * down, bar.width * across, bar.height * down};
        }
    }
    return CodePage(std::move(drawing), size.width, size.height, widthMm, heightMm, dpi);
}

LabelPage StandardCodePage(const StandardSymbol& symbol, const StandardLook& look, double widthMm,
                           double heightMm, int dpi) {
    VectorBarcode drawing = StandardPrintDrawing(symbol, look, dpi);
    const double width = drawing.width;
    const double height = drawing.height;
    return CodePage(std::move(static_cast<Drawing&>(drawing)), width, height, widthMm, heightMm,
                    dpi);
}
