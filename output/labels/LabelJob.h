#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "LabelBarcodes.h"
#include "LabelPages.h"
#include "LabelText.h"
#include "LabelTexts.h"

// Which labels a run is printed on: a product of the catalogue (by name), a roll given by
// its size (--media), or a template file of the user's own and the product in it.
struct LabelMediaChoice {
    std::string templateName; // a product of the catalogue, or of templateFile
    std::string templateFile; // empty: the installed catalogue
    std::string media;        // a roll by its size; when given, the others are not asked
};

// Where the labels' codes come from: the codes, and for each its line in the list and
// its lines of text, code after code.
struct LabelSource {
    std::string listName;        // for messages: the list, or "(standard input)"
    LabelBarcodes codes;         // the codes, in the symbol's style and look
    std::vector<long> listLines; // each code's line in the list; empty for one code
    LabelLineList texts;         // request.text.lines for each code, code after code
};

// Everything about a run of labels: what they are printed on, their codes and how they
// are drawn, their lines of text, the labels to skip and the copies, and the dot grid of
// the target when there is one (laid in millimetres when not).
struct LabelJob {
    LabelMediaChoice media;
    LabelSource source;
    LabelRequest request;
    std::optional<int> dpi;
};
