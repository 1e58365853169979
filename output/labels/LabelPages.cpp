#include "LabelPages.h"

#include <algorithm>
#include <string>

#include "LabelBarcodes.h"
#include "LabelContent.h"
#include "LabelError.h"
#include "LabelLength.h"
#include "LabelSymbolFit.h"
#include "barcode/Geometry.h"
#include "barcode/StandardCode.h"
#include "output/images/OutputSize.h"
#include "output/images/Units.h"

namespace {

// The barcodes' symbol of `characters` characters as the fit takes it.
LabelSymbolSize SizeOf(const LabelBarcodes& barcodes, std::size_t characters, int quietZone,
                       double textMm) {
    return {barcodes.Options().style, characters, barcodes.Look(), quietZone, textMm};
}

// The most characters a symbol may have and still fit the product's labels at the narrow
// bar `xdim`; 0 when not even one does.
std::size_t LongestFitting(const LabelProduct& product, const LabelBarcodes& barcodes,
                           int quietZone, double xdim, std::optional<int> dpi, double textMm) {
    // The standard symbol's longest: every character of a Full ASCII code a pair, and a
    // check character.
    const std::size_t most = barcodes.IsStandard() ? 2 * kMaxStandardLength + 3 : kMaxSymbolLength;
    for (std::size_t characters = most; characters > 0; --characters) {
        if (LabelSymbolFits(product, SizeOf(barcodes, characters, quietZone, textMm), xdim, dpi)) {
            return characters;
        }
    }
    return 0;
}

// Says, after why a barcode does not fit, the longest code that does: in digits for the
// glyphs, in characters for the standard symbol, the characters that the symbols add not
// counted.
std::string LongestCodeText(const LabelProduct& product, const LabelBarcodes& barcodes,
                            int quietZone, double xdim, std::optional<int> dpi, double textMm) {
    const std::size_t characters = LongestFitting(product, barcodes, quietZone, xdim, dpi, textMm);
    const std::size_t overhead = barcodes.Overhead();
    if (characters <= overhead) {
        return "; no code fits at that narrow bar";
    }
    const std::size_t length = characters - overhead;
    std::string text = "; the longest code that fits at " + FormatMm(xdim, 3) + " mm has " +
                       std::to_string(length);
    if (!barcodes.IsStandard()) {
        return text + (length == 1 ? " digit" : " digits");
    }
    text += length == 1 ? " character" : " characters";
    if (barcodes.Options().standard.fullAscii) {
        text += " (a Full ASCII character other than 0-9, A-Z, space, - and . counts two)";
    }
    return text;
}

} // namespace

LabelPlan PlanLabels(const LabelProduct& product, const LabelBarcodes& barcodes,
                     const LabelRequest& request, std::optional<int> dpi) {
    const std::size_t longest = barcodes.LongestSymbol();
    LabelPlan plan;
    plan.style = barcodes.Options().style;
    plan.quietZone = request.quietZone;
    plan.look = barcodes.Look();
    plan.pageWidth = product.pageWidth;
    plan.pageHeight = product.pageHeight;
    plan.labels = request.copiesOfEach.empty()
                      ? LabelRun(product, barcodes.Count(), request.skip, request.copies)
                      : LabelRun(product, request.copiesOfEach, request.skip);
    if (request.text.lines > 0 && product.shape == LabelShape::Round) {
        throw LabelError("lines of text go on rectangular labels, and " + product.Name() +
                         " is round");
    }
    plan.text =
        LayTextBlock(request.text, product.labelWidth - 2 * product.markupMargin, dpi.value_or(0));
    plan.font = request.text.font;
    // The lines' height as the fit counts it, in millimetres.
    const double textMm = dpi ? DotsToMm(plan.text.Height(), *dpi) : plan.text.Height();
    try {
        plan.fit = FitLabelSymbol(product, SizeOf(barcodes, longest, request.quietZone, textMm),
                                  request.xdim, dpi);
    } catch (const LabelError& error) {
        // The narrow bar the barcode would be printed at: the one asked for, else the
        // least a printer of that resolution has, one dot.
        double xdim = request.xdim.value_or(0);
        if (dpi) {
            xdim = DotsToMm(request.xdim ? DotsForXdim(*request.xdim, *dpi) : 1, *dpi);
        }
        if (xdim <= 0) {
            throw;
        }
        throw LabelError(error.what() +
                         LongestCodeText(product, barcodes, request.quietZone, xdim, dpi, textMm));
    }
    return plan;
}

BarcodeFit SymbolFit(const LabelPlan& plan, std::size_t characters) {
    BarcodeFit fit = plan.fit;
    fit.modules = LabelBarcodeModules(characters, plan.quietZone);
    fit.width = fit.modules.width * fit.xdim;
    fit.height = fit.modules.height * fit.xdim;
    return fit;
}
