#pragma once

#include <cstddef>
#include <string>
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

// Why the product's labels do not all lie on its paper, naming the first label that does
// not and by how much; empty when they all do. Such a product cannot be printed on.
std::string LabelsOffPaper(const LabelProduct& product);

// Why two of the product's labels overlap, naming the first two that do in reading order;
// empty when none do. Labels at the same place are one label (see SheetLabels); labels
// that overlap by no more than a millimetre, as some makers describe their sheets, do not
// count. Round labels overlap when their circles do.
std::string OverlappingLabels(const LabelProduct& product);

// The most labels one run makes, codes times copies: more would take hours and gigabytes
// of pages, and is surely a mistake.
inline constexpr std::size_t kMaxRunLabels = 1'000'000;

// Why a run of more labels than that is refused.
std::string LongRunMessage();

// A code on a label: which code of the list, which label of the sheet (reading order,
// from 0) and where it lies, and the label's running number in the run (from 1; labels
// skipped not counted).
struct PlacedLabel {
    std::size_t code = 0;
    std::size_t label = 0;
    LabelRect rect;
    std::size_t number = 0;
    friend bool operator==(const PlacedLabel&, const PlacedLabel&) = default;
};

// The codes 0 .. codeCount - 1 on the labels of as many sheets as they need: each code on
// `copies` consecutive labels (or on as many as its own count says), the first after
// `skip` labels of the first sheet already used. Each sheet is worked out when it is asked
// for, so a run of any length holds no more than one sheet's labels and its codes' counts.
// No sheets for no codes.
class LabelRun {
public:
    LabelRun() = default;
    // A LabelError when the product has no labels or lays them off its paper, `skip` leaves
    // no label of the first sheet, `copies` is 0, or the run would make more than
    // kMaxRunLabels labels.
    LabelRun(const LabelProduct& product, std::size_t codeCount, std::size_t skip,
             std::size_t copies);
    // Code k on copiesOfEach[k] labels, each at least 1.
    LabelRun(const LabelProduct& product, const std::vector<std::size_t>& copiesOfEach,
             std::size_t skip);

    std::size_t SheetCount() const;

    // The labels of sheet `sheet` (from 0) that carry a code, in reading order.
    std::vector<PlacedLabel> Sheet(std::size_t sheet) const;

private:
    // The code on the run's label `made` (from 0, skipped labels not counted).
    std::size_t CodeOn(std::size_t made) const;

    std::vector<LabelRect> m_labels; // of one sheet, in reading order
    std::size_t m_skip = 0;
    std::size_t m_copies = 1;
    // With a count for each code: the labels made up to the end of each code's.
    std::vector<std::size_t> m_ends;
    std::size_t m_used = 0; // labels the run uses, skipped ones included
};
