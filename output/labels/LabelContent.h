#pragma once

#include <cstddef>
#include <vector>

#include "LabelPages.h"
#include "output/images/Drawing.h"

class LabelTexts;
struct LabelSymbol;

// What a label holds, in the unit of its plan's page: millimetres, or the dots of the
// plan's printer when the plan has a resolution (every edge and baseline then on whole
// dots). The barcode is centred on the label: its bars, and for the standard symbol its
// human-readable line below them. With lines of text, they and the barcode are centred
// as one, the lines above it (or below it), each centred across the label and set at the
// largest size up to the plan's with which it fits inside the label's margin (FitTextLine).
// All of the label's text is in the plan's font.
struct LabelContent : Drawing {
    // Where the bars and the text lie on the page: what a printer draws as one image. With
    // lines of text, the whole label at least.
    BarRect box;
    // How many of the bars, in order, belong to each character of the symbol. A character
    // is drawn alike wherever it recurs in a plan, so a writer may write its bars once and
    // repeat them. Empty when the layout does not give the bars by character.
    std::vector<std::size_t> characterBars;
    bool Empty() const { return bars.empty() && texts.empty(); }
};

// The content of a placed label of the plan with `symbol` on it, in the plan's style,
// drawn from the symbol's characters and text as they are; its lines of text from `lines`
// (which the plan's lines need); empty for a symbol without characters and no lines. A
// line cut to fit is reported to `lines`. Throws what the measure throws.
LabelContent LayLabel(const LabelPlan& plan, const LabelSymbol& symbol, const PlacedLabel& label,
                      const LabelTexts* lines = nullptr);
