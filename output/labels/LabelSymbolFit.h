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
// product's labels, one way for both styles: `xdim` (mm) if given, else the widest up to
// kLargestLabelXdim that fits inside the markup margin (a round label: its circle).
// Given a printer resolution `dpi`, in whole dots: a given xdim rounded to the nearest (at
// least one), a chosen one the most dots that fit up to kLargestLabelXdim (for the
// standard symbol that bound itself rounded to the nearest dots, 2 dots or 0.2502 mm at
// 203 dpi; for the glyphs rounded down). The glyphs are kGlyphHeight narrow bars high;
// the standard symbol's wide elements are whole dots (WholeElementWidths), and its bars
// take the height that the label leaves beside its human-readable line and the lines of
// text, or the height its look asks for, and never less than kMinBarHeightMm. A
// LabelError when it does not fit, naming the label's size, the size the symbol needs and
// the largest xdim that fits, or the height it lacks.
BarcodeFit FitLabelSymbol(const LabelProduct& product, const LabelSymbolSize& symbol,
                          std::optional<double> xdim = std::nullopt,
                          std::optional<int> dpi = std::nullopt);

// Whether the symbol fits the product's labels at the narrow bar `xdim` (mm), or, given
// `dpi`, at the nearest whole dots of it.
bool LabelSymbolFits(const LabelProduct& product, const LabelSymbolSize& symbol, double xdim,
                     std::optional<int> dpi = std::nullopt);

// The widest narrow bar (mm) with which the symbol fits, not counting whole dots; 0 when
// none does.
double LargestLabelXdim(const LabelProduct& product, const LabelSymbolSize& symbol);
