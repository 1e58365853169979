#pragma once

#include <cstddef>
#include <vector>

#include "LabelProduct.h"

// Where a label lies on its page, in millimetres from the page's top left corner; for a
// round label the square around it.
struct LabelRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    friend bool operator==(const LabelRect&, const LabelRect&) = default;
};

// The labels of one sheet in reading order, across all its layouts: row by row from the
// top, each row from left to right. Labels whose tops lie less than half a label's height
// apart form one row, so two layouts side by side are read across, a row of the left one,
// then the same row of the right one. A label at the place of an earlier one (a layout
// written twice) is left out: two codes never go on one label.
std::vector<LabelRect> SheetLabels(const LabelProduct& product);

// A code on a label: which code of the list, which label of the sheet (reading order,
// from 0) and where it lies.
struct PlacedLabel {
    std::size_t code = 0;
    std::size_t label = 0;
    LabelRect rect;
    friend bool operator==(const PlacedLabel&, const PlacedLabel&) = default;
};

// The codes 0 .. codeCount - 1 on the labels of as many sheets as they need, one vector
// per sheet: each code on `copies` consecutive labels, the first after `skip` labels of
// the first sheet already used. No sheets for no codes. A LabelError when `skip` leaves no
// label of the first sheet, or `copies` is 0.
std::vector<std::vector<PlacedLabel>> PlaceCodes(const LabelProduct& product, std::size_t codeCount,
                                                 std::size_t skip, std::size_t copies);
