// The labels of a sheet in reading order and the codes placed on them, on products written
// out from their template files' numbers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "output/labels/LabelError.h"
#include "output/labels/LabelMedia.h"
#include "output/labels/LabelSheet.h"
#include "tests/support/KnownLabelProducts.h"

void PrintTo(const LabelRect& r, std::ostream* out) {
    *out << "{" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << "}";
}

namespace {

using namespace known_labels;

MATCHER_P(NearRect, expected, "") {
    constexpr double kNear = 1e-9;
    return std::abs(arg.x - expected.x) < kNear && std::abs(arg.y - expected.y) < kNear &&
           std::abs(arg.width - expected.width) < kNear &&
           std::abs(arg.height - expected.height) < kNear;
}

struct SheetCase {
    const char* name;
    std::function<LabelProduct()> product;
    std::size_t count;
    std::vector<std::pair<std::size_t, LabelRect>> labels; // reading position -> where
};

// Each label's place worked out from the Layout numbers in KnownLabelProducts.h.
const SheetCase kSheets[] = {
    {"Avery5160",
     Avery5160,
     30,
     {{0, {In(0.15625), In(0.5), In(2.625), In(1)}},
      {1, {In(0.15625 + 2.78125), In(0.5), In(2.625), In(1)}},
      {2, {In(0.15625 + 2 * 2.78125), In(0.5), In(2.625), In(1)}},
      {3, {In(0.15625), In(0.5 + 1), In(2.625), In(1)}},
      {29, {In(0.15625 + 2 * 2.78125), In(0.5 + 9), In(2.625), In(1)}}}},
    {"AveryL7160",
     AveryL7160,
     21,
     {{0, {Pt(21.2), Pt(43.9), Pt(181.4), Pt(108.0)}},
      {4, {Pt(21.2 + 187.2), Pt(43.9 + 108.0), Pt(181.4), Pt(108.0)}},
      {20, {Pt(21.2 + 2 * 187.2), Pt(43.9 + 6 * 108.0), Pt(181.4), Pt(108.0)}}}},
    // The square around each circle of radius 0.75in.
    {"Avery3274_2RoundLabels",
     Avery3274_2,
     20,
     {{0, {In(0.5), In(0.75), In(1.5), In(1.5)}},
      {5, {In(0.5 + 2), In(0.75 + 2), In(1.5), In(1.5)}},
      {19, {In(0.5 + 3 * 2), In(0.75 + 4 * 2), In(1.5), In(1.5)}}}},
    {"Dymo11352Roll", Dymo11352, 1, {{0, {0, 0, 25, 54}}}},
    // Two Layouts side by side: each row runs across both, though the right one's rows lie
    // 0.05 mm higher.
    {"JacF32102TwoLayoutsReadAcross",
     JacF32102,
     16,
     {{0, {2.5, 10.45, 32, 102}},
      {3, {2.5 + 3 * 37, 10.45, 32, 102}},
      {4, {164, 10.4, 32, 102}},
      {7, {164 + 3 * 37, 10.4, 32, 102}},
      {8, {2.5, 10.45 + 107, 32, 102}},
      {12, {164, 10.4 + 107, 32, 102}}}},
    // Three Layouts taking turns down the page: read from the top whatever their order.
    {"Jac987349_2LayoutsTakeTurns",
     Jac987349_2,
     5,
     {{0, {133.5, 5.5, 70, 34}},
      {1, {133.5, 5.5 + 39, 70, 34}},
      {2, {5.5, 130, 70, 34}},
      {3, {133, 216.5, 70, 34}},
      {4, {133, 216.5 + 39, 70, 34}}}},
    // The same Layout twice: 5 labels, not 10 with two codes on each.
    {"SattlefordVm6356LayoutWrittenTwice",
     SattlefordVm6356,
     5,
     {{0, {20, 14, 170, 54}}, {4, {20, 14 + 4 * 54, 170, 54}}}},
    {"Media50x25mm", [] { return MediaLabelProduct("50x25mm"); }, 1, {{0, {0, 0, 50, 25}}}},
};

void PrintTo(const SheetCase& c, std::ostream* out) { *out << c.name; }

class SheetLabelsTest : public ::testing::TestWithParam<SheetCase> {};

TEST_P(SheetLabelsTest, ReadingOrder) {
    const std::vector<LabelRect> labels = SheetLabels(GetParam().product());
    ASSERT_EQ(labels.size(), GetParam().count);
    for (const auto& [index, rect] : GetParam().labels) {
        EXPECT_THAT(labels[index], NearRect(rect)) << "label " << index;
    }
}

INSTANTIATE_TEST_SUITE_P(Products, SheetLabelsTest, ::testing::ValuesIn(kSheets),
                         [](const auto& info) { return std::string(info.param.name); });

// Every label of a sheet, read in order, lies below or right of the one before.
TEST(SheetLabelsTest, EachLabelFollowsTheOneBefore) {
    for (const auto& product : {Avery5160(), AveryL7160(), Avery3274_2(), JacF32102()}) {
        const std::vector<LabelRect> labels = SheetLabels(product);
        for (std::size_t i = 1; i < labels.size(); ++i) {
            const bool sameRow = std::abs(labels[i].y - labels[i - 1].y) < 1;
            EXPECT_TRUE(sameRow ? labels[i].x > labels[i - 1].x : labels[i].y > labels[i - 1].y)
                << product.Name() << " label " << i;
        }
    }
}

// A sheet of 25 x 20 mm labels (or round ones 20 mm across) in the layouts given.
LabelProduct Sheet(LabelShape shape, std::vector<LabelLayout> layouts) {
    LabelProduct p;
    p.part = "Sheet";
    p.paperId = "A4";
    p.pageWidth = 210;
    p.pageHeight = 297;
    p.shape = shape;
    p.labelWidth = shape == LabelShape::Round ? 20 : 25;
    p.labelHeight = 20;
    p.layouts = std::move(layouts);
    return p;
}

struct OverlapCase {
    const char* name;
    LabelProduct product;
    std::string overlap; // empty when the labels do not overlap
};

void PrintTo(const OverlapCase& c, std::ostream* out) { *out << c.name; }

const OverlapCase kOverlaps[] = {
    {"SideBySide", Sheet(LabelShape::Rectangle, {{4, 3, 10, 10, 25, 20}}), ""},
    // As some makers' descriptions have it: a millimetre, or a pitch rounded to inches.
    {"AMillimetreDown", Sheet(LabelShape::Rectangle, {{1, 3, 10, 10, 0, 19}}), ""},
    {"StepShorterThanTheLabel", Sheet(LabelShape::Rectangle, {{3, 1, 10, 10, 23.9, 0}}),
     "labels 1 and 2 of 3 overlap: their top left corners are at (10, 10) and (33.9, 10) mm, "
     "and each is 25 x 20 mm"},
    {"ALayoutWrittenTwice",
     Sheet(LabelShape::Rectangle, {{2, 2, 10, 10, 30, 30}, {2, 2, 10, 10, 30, 30}}), ""},
    {"ALayoutOverAnother",
     Sheet(LabelShape::Rectangle, {{2, 1, 10, 10, 30, 0}, {1, 1, 50, 25, 0, 0}}),
     "labels 2 and 3 of 3 overlap: their top left corners are at (40, 10) and (50, 25) mm, "
     "and each is 25 x 20 mm"},
    // Rows of circles set off by half a pitch, nested: their squares overlap, they do not.
    {"NestedCircles", Sheet(LabelShape::Round, {{3, 2, 10, 10, 20, 40}, {3, 2, 20, 27.33, 20, 40}}),
     ""},
    {"CirclesTooClose", Sheet(LabelShape::Round, {{3, 1, 10, 10, 20, 0}, {3, 1, 20, 25, 20, 0}}),
     "labels 1 and 4 of 6 overlap: their top left corners are at (10, 10) and (20, 25) mm, and "
     "each is 20 x 20 mm"},
};

class OverlappingLabelsTest : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(OverlappingLabelsTest, NamesTheFirstTwo) {
    EXPECT_EQ(OverlappingLabels(GetParam().product), GetParam().overlap);
}

INSTANTIATE_TEST_SUITE_P(Sheets, OverlappingLabelsTest, ::testing::ValuesIn(kOverlaps),
                         [](const auto& info) { return std::string(info.param.name); });

// The placement as text: each sheet in brackets, "code@label" for each label used, a run
// of three or more codes on consecutive labels written "first@label..last@label".
std::string Placement(const LabelRun& run) {
    std::string text;
    for (std::size_t number = 0; number < run.SheetCount(); ++number) {
        const std::vector<PlacedLabel> sheet = run.Sheet(number);
        text += "[";
        for (std::size_t i = 0; i < sheet.size();) {
            std::size_t end = i + 1;
            while (end < sheet.size() && sheet[end].code == sheet[end - 1].code + 1 &&
                   sheet[end].label == sheet[end - 1].label + 1) {
                ++end;
            }
            const auto item = [](const PlacedLabel& p) {
                return std::to_string(p.code) + "@" + std::to_string(p.label);
            };
            if (end - i < 3) {
                end = i + 1;
            }
            text += (i == 0 ? "" : " ") + item(sheet[i]);
            if (end - i > 1) {
                text += ".." + item(sheet[end - 1]);
            }
            i = end;
        }
        text += "]";
    }
    return text;
}

struct PlaceCase {
    const char* name;
    std::function<LabelProduct()> product;
    std::size_t codes;
    std::size_t skip;
    std::size_t copies;
    const char* placement;
};

const PlaceCase kPlacements[] = {
    {"FewerCodesThanLabels", Avery5160, 25, 0, 1, "[0@0..24@24]"},
    {"ExactlyOneSheet", AveryL7160, 21, 0, 1, "[0@0..20@20]"},
    {"LongerThanASheet", Avery5160, 65, 0, 1, "[0@0..29@29][30@0..59@29][60@0..64@4]"},
    {"SkipUsedLabels", Avery5160, 30, 5, 1, "[0@5..24@29][25@0..29@4]"},
    {"SkipAllButOne", Avery5160, 2, 29, 1, "[0@29][1@0]"},
    {"Copies", AveryL7160, 3, 0, 3, "[0@0 0@1 0@2 1@3 1@4 1@5 2@6 2@7 2@8]"},
    {"CopiesAcrossSheets", Avery5160, 1, 28, 3, "[0@28 0@29][0@0]"},
    {"SkipAndCopies", Avery3274_2, 2, 17, 2, "[0@17 0@18 1@19][1@0]"},
    {"RollOneLabelPerPage", Dymo11352, 3, 0, 1, "[0@0][1@0][2@0]"},
    {"NoCodesNoSheets", Avery5160, 0, 4, 2, ""},
};

void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.name; }

class LabelRunTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(LabelRunTest, Placement) {
    const PlaceCase& c = GetParam();
    EXPECT_EQ(Placement(LabelRun(c.product(), c.codes, c.skip, c.copies)), c.placement);
}

INSTANTIATE_TEST_SUITE_P(Lists, LabelRunTest, ::testing::ValuesIn(kPlacements),
                         [](const auto& info) { return std::string(info.param.name); });

// Each code on as many labels as its own count says; every label numbered in the run.
TEST(LabelRunTest, EachCodeItsOwnCopies) {
    const struct {
        std::function<LabelProduct()> product;
        std::vector<std::size_t> copies;
        std::size_t skip;
        const char* placement;
    } runs[] = {
        {AveryL7160, {2, 1, 3}, 0, "[0@0 0@1..2@3 2@4 2@5]"},
        {Avery5160, {1, 3}, 28, "[0@28 1@29][1@0 1@1]"},
        {Dymo11352, {1, 2}, 0, "[0@0][1@0][1@0]"},
        {Avery5160, {}, 0, ""},
    };
    for (const auto& r : runs) {
        const LabelRun run(r.product(), r.copies, r.skip);
        EXPECT_EQ(Placement(run), r.placement);
        std::size_t number = 0;
        for (std::size_t sheet = 0; sheet < run.SheetCount(); ++sheet) {
            for (const PlacedLabel& placed : run.Sheet(sheet)) {
                EXPECT_EQ(placed.number, ++number) << r.placement;
            }
        }
    }
    for (const auto& [copies, message] :
         std::vector<std::pair<std::vector<std::size_t>, const char*>>{
             {{999'999, 2},
              "a run makes at most 1000000 labels (codes times copies): split the list"},
             {{3, 0, 1}, "each code needs at least 1 copy"},
         }) {
        try {
            LabelRun(Avery5160(), copies, 0);
            ADD_FAILURE() << "accepted: " << message;
        } catch (const LabelError& error) {
            EXPECT_STREQ(error.what(), message);
        }
    }
}

// The running number counts the labels made, from 1, copies each their own, skipped labels
// not counted.
TEST(LabelRunTest, RunningNumbers) {
    const LabelRun run(Avery5160(), 2, 27, 3);
    std::vector<std::size_t> numbers;
    for (std::size_t sheet = 0; sheet < run.SheetCount(); ++sheet) {
        for (const PlacedLabel& placed : run.Sheet(sheet)) {
            numbers.push_back(placed.number);
        }
    }
    EXPECT_EQ(numbers, (std::vector<std::size_t>{1, 2, 3, 4, 5, 6}));
}

TEST(LabelRunTest, EachCodeLiesOnItsLabel) {
    const LabelRun run(JacF32102(), 20, 3, 1);
    const std::vector<LabelRect> labels = SheetLabels(JacF32102());
    for (std::size_t sheet = 0; sheet < run.SheetCount(); ++sheet) {
        for (const PlacedLabel& placed : run.Sheet(sheet)) {
            EXPECT_EQ(placed.rect, labels[placed.label]);
        }
    }
}

// A run of a million labels holds one sheet at a time; one more is refused.
TEST(LabelRunTest, AMillionLabelsAtMost) {
    const LabelRun run(Avery5160(), 500'000, 0, 2);
    EXPECT_EQ(run.SheetCount(), 1'000'000u / 30 + 1);
    const std::vector<PlacedLabel> last = run.Sheet(run.SheetCount() - 1);
    ASSERT_EQ(last.size(), 1'000'000u % 30);
    EXPECT_EQ(last.back().code, 499'999u);
    for (const auto& [codes, copies] :
         {std::pair<std::size_t, std::size_t>{1'000'001, 1}, {1, 1'000'000'000}, {3, 333'334}}) {
        try {
            LabelRun(Avery5160(), codes, 0, copies);
            ADD_FAILURE() << codes << " x " << copies << " accepted";
        } catch (const LabelError& error) {
            EXPECT_STREQ(error.what(),
                         "a run makes at most 1000000 labels (codes times copies): split the list");
        }
    }
}

TEST(LabelRunTest, RefusesWhatNoSheetCanDo) {
    const struct {
        std::function<LabelProduct()> product;
        std::size_t skip;
        std::size_t copies;
        const char* message;
    } refusals[] = {
        {Avery5160, 30, 1, "cannot skip 30 labels: a sheet of Avery 5160 has 30"},
        {Dymo11352, 1, 1, "cannot skip 1 label: a sheet of Dymo 11352 has 1"},
        {Avery5160, 0, 0, "each code needs at least 1 copy"},
    };
    for (const auto& r : refusals) {
        try {
            LabelRun(r.product(), 1, r.skip, r.copies);
            ADD_FAILURE() << "accepted: " << r.message;
        } catch (const LabelError& error) {
            EXPECT_STREQ(error.what(), r.message);
        }
    }
}

} // namespace
