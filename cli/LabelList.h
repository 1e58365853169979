#pragma once

#include <cstddef>
#include <vector>

#include "output/labels/LabelBarcodes.h"
#include "output/labels/LabelText.h"

// The codes of a run of labels, as orvane-cli hands them to its page module, and what
// each code's labels carry besides its barcode.
struct LabelList {
    LabelBarcodes codes;
    std::vector<long> lines;         // each code's line in LIST; empty for a CODE
    std::vector<std::size_t> copies; // each code's labels with --copies-column; else empty
    std::vector<LabelLine> texts;    // the lines of --text of each code, code after code
};
