#pragma once

#include <string>

#include "output/labels/LabelPages.h"

class LabelBarcodes;
class LabelTexts;
class OutputFile;

// Writes the planned pages of labels as a PDF document with cairo, page after page as
// they are made: every page the product's paper, exactly its size; what each label holds
// (LayLabel, its lines of text from `lines`) in black, exact in millimetres, so that it
// stays sharp at any resolution: the bars filled vector rectangles, the text real text in
// the plan's font, embedded as a subset. The rectangles of each character are in the
// document once, as a form that every label showing that character draws. Throws what the
// file throws, and EncodeError when cairo cannot make the document or the font cannot be had.
void WriteLabelPdf(OutputFile& file, const LabelProduct& product, const LabelBarcodes& barcodes,
                   const LabelPlan& plan, const std::string& title,
                   const LabelTexts* lines = nullptr);
