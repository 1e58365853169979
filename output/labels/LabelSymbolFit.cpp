#include "LabelSymbolFit.h"

#include "StandardLabelFit.h"

namespace {

StandardLabelBarcode StandardOf(const LabelSymbolSize& symbol) {
    return {symbol.characters, symbol.look, symbol.quietZone, symbol.textMm};
}

} // namespace

BarcodeFit FitLabelSymbol(const LabelProduct& product, const LabelSymbolSize& symbol,
                          std::optional<double> xdim, std::optional<int> dpi) {
    if (symbol.style == SymbolStyle::Standard) {
        return FitStandardBarcode(product, StandardOf(symbol), xdim, dpi);
    }
    return FitBarcode(product, LabelBarcodeModules(symbol.characters, symbol.quietZone), xdim, dpi,
                      symbol.textMm);
}

bool LabelSymbolFits(const LabelProduct& product, const LabelSymbolSize& symbol, double xdim,
                     std::optional<int> dpi) {
    if (symbol.style == SymbolStyle::Standard) {
        return StandardBarcodeFits(product, StandardOf(symbol), xdim, dpi);
    }
    return LargestFittingXdim(product, LabelBarcodeModules(symbol.characters, symbol.quietZone),
                              symbol.textMm) >= xdim;
}
