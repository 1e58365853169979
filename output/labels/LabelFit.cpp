#include "LabelFit.h"

#include <cmath>
#include <string>

#include "LabelLength.h"
#include "barcode/Geometry.h"
#include "output/images/Units.h"

namespace {

// Lets a narrow bar computed to fit exactly still fit after rounding errors.
constexpr double kTolerance = 1e-9;

} // namespace

std::string XdimText(double xdim) {
    return FormatMm(std::floor(xdim * 1000 + kTolerance) / 1000, 3);
}

std::string LabelDescription(const LabelProduct& product) {
    std::string text = product.Name() + " (";
    if (product.shape == LabelShape::Round) {
        text += "round, " + FormatMm(product.labelWidth) + " mm across";
    } else {
        text += FormatMm(product.labelWidth) + " x " + FormatMm(product.labelHeight) + " mm";
    }
    if (product.markupMargin > 0) {
        text += ", " + FormatMm(product.markupMargin) + " mm margin";
    }
    return text + ")";
}

std::string DotsText(long dots, int dpi) {
    return std::to_string(dots) + (dots == 1 ? " dot" : " dots") + " at " + std::to_string(dpi) +
           " dpi";
}

BarcodeModules LabelBarcodeModules(std::size_t characters, int quietZone) {
    return {static_cast<long>(characters) * kCellWidth + 2L * quietZone, kGlyphHeight};
}

LabelRect BarcodeRect(const LabelRect& label, const BarcodeFit& fit) {
    return {label.x + (label.width - fit.width) / 2, label.y + (label.height - fit.height) / 2,
            fit.width, fit.height};
}

DotRect BarcodeDotRect(const LabelRect& label, const BarcodeFit& fit) {
    const LabelRect mm = BarcodeRect(label, fit);
    return {std::lround(MmToDots(mm.x, fit.dpi)), std::lround(MmToDots(mm.y, fit.dpi)),
            fit.modules.width * fit.xdimDots, fit.modules.height * fit.xdimDots};
}
