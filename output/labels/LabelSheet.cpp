#include "LabelSheet.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "LabelError.h"
#include "LabelLength.h"

namespace {

// Closer than this (mm), two labels are at one place.
constexpr double kSamePlace = 0.01;

// How far (mm) a label may reach past its paper's edge and still count as on it: the
// rounding of lengths written in another unit.
constexpr double kOnThePaper = 0.05;

// How far (mm) two labels of a sheet may overlap and still be taken: some makers'
// descriptions have their labels overlap by a fraction of a millimetre (a pitch rounded to
// another unit) or by a millimetre (a label given with its waste), which puts nothing of
// one label's inside its margin on the next one. More is a mistake in the description: one
// code would be printed over the next.
constexpr double kOverlapTaken = 1 + kOnThePaper;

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

std::string LabelsOffPaper(const LabelProduct& product) {
    const std::vector<LabelRect> labels = SheetLabels(product);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const LabelRect& label = labels[i];
        // How far the label reaches past each edge of the paper: left, top, right, bottom.
        const struct {
            double past;
            const char* edge;
        } edges[] = {
            {-label.x, "left"},
            {-label.y, "top"},
            {label.x + label.width - product.pageWidth, "right"},
            {label.y + label.height - product.pageHeight, "bottom"},
        };
        for (const auto& edge : edges) {
            if (edge.past > kOnThePaper) {
                return "label " + std::to_string(i + 1) + " of " + std::to_string(labels.size()) +
                       " reaches " + FormatMm(edge.past) + " mm past the " + edge.edge +
                       " edge of the paper (" + FormatMm(product.pageWidth) + " x " +
                       FormatMm(product.pageHeight) + " mm)";
            }
        }
    }
    return {};
}

std::string OverlappingLabels(const LabelProduct& product) {
    const std::vector<LabelRect> labels = SheetLabels(product);
    const double width = product.labelWidth - kOverlapTaken;
    const double height = product.labelHeight - kOverlapTaken;
    const auto overlap = [&](const LabelRect& a, const LabelRect& b) {
        const double across = std::abs(a.x - b.x);
        const double down = std::abs(a.y - b.y);
        if (product.shape == LabelShape::Round) {
            return std::hypot(across, down) < width;
        }
        return across < width && down < height;
    };
    // In order of their tops: a label overlaps only those whose tops lie less than a
    // label's height below its own.
    std::vector<std::size_t> byTop(labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        byTop[i] = i;
    }
    std::stable_sort(byTop.begin(), byTop.end(),
                     [&](std::size_t a, std::size_t b) { return labels[a].y < labels[b].y; });
    std::size_t first = labels.size();
    std::size_t second = labels.size();
    for (std::size_t i = 0; i < byTop.size(); ++i) {
        for (std::size_t j = i + 1; j < byTop.size(); ++j) {
            const LabelRect& a = labels[byTop[i]];
            const LabelRect& b = labels[byTop[j]];
            if (b.y - a.y >= height) {
                break;
            }
            const std::size_t low = std::min(byTop[i], byTop[j]);
            const std::size_t high = std::max(byTop[i], byTop[j]);
            if (overlap(a, b) && (low < first || (low == first && high < second))) {
                first = low;
                second = high;
            }
        }
    }
    if (first == labels.size()) {
        return {};
    }
    const auto corner = [&](std::size_t i) {
        return "(" + FormatMm(labels[i].x) + ", " + FormatMm(labels[i].y) + ")";
    };
    return "labels " + std::to_string(first + 1) + " and " + std::to_string(second + 1) + " of " +
           std::to_string(labels.size()) + " overlap: their top left corners are at " +
           corner(first) + " and " + corner(second) + " mm, and each is " +
           FormatMm(product.labelWidth) + " x " + FormatMm(product.labelHeight) + " mm";
}

namespace {

// The sheet's labels, checked: a LabelError when the product has none or lays them off its
// paper, or `skip` leaves none of the first sheet.
std::vector<LabelRect> UsableLabels(const LabelProduct& product, std::size_t skip) {
    std::vector<LabelRect> labels = SheetLabels(product);
    if (labels.empty()) {
        throw LabelError(product.Name() + " has no labels");
    }
    if (const std::string off = LabelsOffPaper(product); !off.empty()) {
        throw LabelError(product.Name() + " cannot be printed on: its " + off);
    }
    if (skip >= labels.size()) {
        throw LabelError("cannot skip " + std::to_string(skip) +
                         (skip == 1 ? " label" : " labels") + ": a sheet of " + product.Name() +
                         " has " + std::to_string(labels.size()));
    }
    return labels;
}

[[noreturn]] void RefuseLongRun() { throw LabelError(LongRunMessage()); }

} // namespace

std::string LongRunMessage() {
    return "a run makes at most " + std::to_string(kMaxRunLabels) +
           " labels (codes times copies): split the list";
}

LabelRun::LabelRun(const LabelProduct& product, std::size_t codeCount, std::size_t skip,
                   std::size_t copies)
    : m_labels(UsableLabels(product, skip)), m_skip(skip), m_copies(copies) {
    if (copies == 0) {
        throw LabelError("each code needs at least 1 copy");
    }
    if (codeCount > kMaxRunLabels / copies) {
        RefuseLongRun();
    }
    m_used = codeCount == 0 ? 0 : skip + codeCount * copies;
}

LabelRun::LabelRun(const LabelProduct& product, const std::vector<std::size_t>& copiesOfEach,
                   std::size_t skip)
    : m_labels(UsableLabels(product, skip)), m_skip(skip) {
    m_ends.reserve(copiesOfEach.size());
    std::size_t made = 0;
    for (const std::size_t copies : copiesOfEach) {
        if (copies == 0) {
            throw LabelError("each code needs at least 1 copy");
        }
        if (copies > kMaxRunLabels - made) {
            RefuseLongRun();
        }
        made += copies;
        m_ends.push_back(made);
    }
    m_used = made == 0 ? 0 : skip + made;
}

std::size_t LabelRun::SheetCount() const {
    return (m_used + m_labels.size() - 1) / m_labels.size();
}

std::size_t LabelRun::CodeOn(std::size_t made) const {
    if (m_ends.empty()) {
        return made / m_copies;
    }
    return static_cast<std::size_t>(std::upper_bound(m_ends.begin(), m_ends.end(), made) -
                                    m_ends.begin());
}

std::vector<PlacedLabel> LabelRun::Sheet(std::size_t sheet) const {
    std::vector<PlacedLabel> placed;
    const std::size_t first = std::max(sheet * m_labels.size(), m_skip);
    const std::size_t end = std::min((sheet + 1) * m_labels.size(), m_used);
    for (std::size_t used = first; used < end; ++used) {
        const std::size_t label = used % m_labels.size();
        const std::size_t made = used - m_skip;
        placed.push_back({CodeOn(made), label, m_labels[label], made + 1});
    }
    return placed;
}
