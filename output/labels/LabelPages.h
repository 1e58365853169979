#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "LabelFit.h"
#include "LabelProduct.h"
#include "LabelSheet.h"
#include "LabelText.h"
#include "barcode/BarcodeSymbol.h"
#include "output/images/StandardDrawing.h"

class LabelBarcodes;
class LabelTexts;
class TextRasterizer;

// What the user asks of a run of labels.
struct LabelRequest {
    std::size_t skip = 0;   // labels of the first sheet already used
    std::size_t copies = 1; // labels per code
    // Labels for each code, when each has its own count (at least 1); else `copies` each.
    std::vector<std::size_t> copiesOfEach;
    std::optional<double> xdim;      // the narrow bar (mm); chosen to fit when not given
    int quietZone = kLabelQuietZone; // narrow bars of white left and right of each barcode
    LabelTextLook text;              // lines of text on each label
};

// The pages of a run of labels: one narrow bar for every barcode, the one with which the
// longest symbol fits its label (and for the standard symbol one height of bars) beside
// the labels' lines of text, the room of those lines, and which symbol goes on which label
// of which page.
struct LabelPlan {
    BarcodeFit fit; // of the longest symbol
    SymbolStyle style = SymbolStyle::Glyphs;
    int quietZone = kLabelQuietZone;
    StandardLook look;    // of the standard symbol
    TextBlock text;       // in the page's unit
    std::string font;     // of all text on the labels; empty for the default
    LabelRun labels;      // PlacedLabel::code: index of the symbol
    double pageWidth = 0; // the product's paper, mm
    double pageHeight = 0;
};

// Plans the barcodes' labels on the product, fitted in whole dots of a printer of `dpi`
// when given. A LabelError, before anything is made, when the run cannot be made (see
// LabelRun), lines of text are asked for on round labels, or a barcode does not fit beside
// them: the message then also names the longest code that fits.
LabelPlan PlanLabels(const LabelProduct& product, const LabelBarcodes& barcodes,
                     const LabelRequest& request, std::optional<int> dpi = std::nullopt);

// The fit of a glyph symbol of `characters` characters at the plan's narrow bar.
BarcodeFit SymbolFit(const LabelPlan& plan, std::size_t characters);

// The narrow bar below which common scanners are not made to read (mm).
inline constexpr double kSmallestScannableXdim = 0.19;
