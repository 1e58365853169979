#pragma once

#include <string>
#include <vector>

#include "output/LabelPages.h"

class CCode39Symbol;
class OutputFile;

// Writes the planned pages of labels as a PDF document: every page the product's paper,
// exactly its size; each barcode's bars filled black vector rectangles, centred on its
// label at the plan's narrow bar, so that they stay sharp at any resolution. Throws
// EncodeError when the document could not be made, before anything is written.
void WriteLabelPdf(OutputFile& file, const LabelProduct& product,
                   const std::vector<CCode39Symbol>& symbols, const LabelPlan& plan,
                   const std::string& title);
