#pragma once

#include <cstddef>
#include <optional>

#include "LabelFit.h"
#include "LabelProduct.h"
#include "barcode/BarcodeSymbol.h"
#include "output/images/StandardDrawing.h"

// A symbol on a product's labels as the fit sees it, in either style: how many characters
// it has (start and stop included), how it looks, and what lies beside it.
struct LabelSymbolSize {
    SymbolStyle style = SymbolStyle::Glyphs;
    std::size_t characters = 1;
    StandardLook look;               // the standard symbol's
    int quietZone = kLabelQuietZone; // narrow bars of white left and right
    double textMm = 0; // the height that lines of text take beside it, inside the margin
};

// The narrow bar (and for the standard symbol the bars' height) of a symbol on the
// product's labels, in either style: `xdim` (mm) if given, else the widest up to
// kLargestLabelXdim that fits; in whole dots given a printer resolution `dpi`. The glyphs
// are fitted as FitBarcode fits their modules, the standard symbol as FitStandardBarcode
// fits it. A LabelError, naming the sizes, when it does not fit.
BarcodeFit FitLabelSymbol(const LabelProduct& product, const LabelSymbolSize& symbol,
                          std::optional<double> xdim = std::nullopt,
                          std::optional<int> dpi = std::nullopt);

// Whether the symbol fits the product's labels at the narrow bar `xdim` (mm), or, given
// `dpi`, at its whole dots (the glyphs: at xdim itself).
bool LabelSymbolFits(const LabelProduct& product, const LabelSymbolSize& symbol, double xdim,
                     std::optional<int> dpi = std::nullopt);
