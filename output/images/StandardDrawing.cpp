#include "StandardDrawing.h"

#include <algorithm>
#include <string>

double StandardBarHeight(double barsWidth, double unitMm, const StandardLook& look) {
    if (look.heightMm) {
        return *look.heightMm / unitMm;
    }
    return std::max(kBarHeightShare * barsWidth, kMinBarHeightMm / unitMm);
}

double StandardTextHeight(double narrow, bool text) { return text ? kTextHeight * narrow : 0; }

VectorBarcode DrawStandardSymbol(std::string_view characters, std::string_view text,
                                 const ElementWidths& widths, double barHeight, double quietZone) {
    const SymbolBars laid = LayStandardBars(characters, widths);
    VectorBarcode drawing;
    drawing.width = laid.width + 2 * quietZone;
    drawing.height = barHeight + StandardTextHeight(widths.narrow, !text.empty());
    drawing.bars.reserve(laid.bars.size());
    for (const SymbolBar& bar : laid.bars) {
        drawing.bars.push_back({quietZone + bar.x, 0, bar.width, barHeight});
    }
    if (!text.empty()) {
        drawing.texts.push_back({std::string(text), drawing.width / 2,
                                 barHeight + kTextBaseline * widths.narrow,
                                 kTextSize * widths.narrow});
    }
    return drawing;
}
