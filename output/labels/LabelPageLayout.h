#pragma once

#include <cstddef>

#include "LabelPage.h"
#include "LabelPages.h"

class LabelBarcodes;
class LabelTexts;

// Page `sheet` (from 0) of the plan: each of its labels laid out (LayLabel) from its symbol in
// `barcodes`; labels with nothing to draw left out.
LabelPage LayLabelPage(const LabelPlan& plan, const LabelBarcodes& barcodes, std::size_t sheet,
                       const LabelTexts* lines = nullptr);

// Lays out the plan's pages one after the other, each given to `sink` before the next is
// laid, so that a run of any length holds one page at a time. Throws what LayLabel and the
// sink throw.
void LayLabelPages(const LabelPlan& plan, const LabelBarcodes& barcodes, PageSink& sink,
                   const LabelTexts* lines = nullptr);
