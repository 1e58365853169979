#include "LabelSheet.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "LabelError.h"

namespace {

// Closer than this (mm), two labels are at one place.
constexpr double kSamePlace = 0.01;

bool SamePlace(const LabelRect& a, const LabelRect& b) {
    return std::abs(a.x - b.x) < kSamePlace && std::abs(a.y - b.y) < kSamePlace;
}

} // namespace

std::vector<LabelRect> SheetLabels(const LabelProduct& product) {
    std::vector<LabelRect> labels;
    for (const LabelLayout& layout : product.layouts) {
        for (int row = 0; row < layout.ny; ++row) {
            for (int column = 0; column < layout.nx; ++column) {
                const LabelRect label{layout.x0 + column * layout.dx, layout.y0 + row * layout.dy,
                                      product.labelWidth, product.labelHeight};
                const bool taken =
                    std::any_of(labels.begin(), labels.end(),
                                [&](const LabelRect& l) { return SamePlace(l, label); });
                if (!taken) {
                    labels.push_back(label);
                }
            }
        }
    }

    // Rows from the top: a row takes every label whose top is within half a label's height
    // of its first (highest) label's top; then each row from left to right.
    std::stable_sort(labels.begin(), labels.end(),
                     [](const LabelRect& a, const LabelRect& b) { return a.y < b.y; });
    const double rowReach = product.labelHeight / 2;
    for (auto rowStart = labels.begin(); rowStart != labels.end();) {
        const double top = rowStart->y;
        const auto rowEnd = std::find_if(rowStart, labels.end(),
                                         [&](const LabelRect& l) { return l.y - top >= rowReach; });
        std::stable_sort(rowStart, rowEnd,
                         [](const LabelRect& a, const LabelRect& b) { return a.x < b.x; });
        rowStart = rowEnd;
    }
    return labels;
}

std::vector<std::vector<PlacedLabel>> PlaceCodes(const LabelProduct& product, std::size_t codeCount,
                                                 std::size_t skip, std::size_t copies) {
    const std::vector<LabelRect> labels = SheetLabels(product);
    if (labels.empty()) {
        throw LabelError(product.Name() + " has no labels");
    }
    if (skip >= labels.size()) {
        throw LabelError("cannot skip " + std::to_string(skip) +
                         (skip == 1 ? " label" : " labels") + ": a sheet of " + product.Name() +
                         " has " + std::to_string(labels.size()));
    }
    if (copies == 0) {
        throw LabelError("each code needs at least 1 copy");
    }

    std::vector<std::vector<PlacedLabel>> sheets;
    std::size_t next = skip; // labels used so far, counted across sheets
    for (std::size_t code = 0; code < codeCount; ++code) {
        for (std::size_t copy = 0; copy < copies; ++copy, ++next) {
            const std::size_t sheet = next / labels.size();
            const std::size_t label = next % labels.size();
            if (sheet == sheets.size()) {
                sheets.emplace_back();
            }
            sheets[sheet].push_back({code, label, labels[label]});
        }
    }
    return sheets;
}
