// --text's lines: their fields, braces and the running number, filled in from the cells of
// a list's record.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/BatchList.h"
#include "cli/LabelTextPattern.h"

namespace {

// Checks patterns in two ways: what they fill in for one list record, and what they tell of
// themselves before any record is at hand. Each table row goes through Parse and then Fill, which
// takes the code and line number as arguments and asks a callback for numbered cells. A row with
// an error expects no line and exactly that message; the others expect the text and the offsets of
// the running number.
struct FillCase {
    const char* name;
    const char* pattern;
    std::vector<std::string> cells; // of the list's record, its code IT-7 and its line 12
    std::string text;               // filled in; empty when refused
    // Offsets into the filled text, where {n} itself adds nothing: "Box {n} of {n}" becomes "Box
    // of ", with numbers due at 4 and at 8, its end.
    std::vector<std::size_t> numberAt;
    std::string error;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FillCase.
void PrintTo(const FillCase& c, std::ostream* out) { *out << c.name; }

const FillCase kFills[] = {
    {"Literal", "Property of ACME IT", {"IT-7", "Ann"}, "Property of ACME IT", {}, ""},
    {"Fields", "{2} in {3}", {"IT-7", "Ann", "B.2"}, "Ann in B.2", {}, ""},
    {"FieldTwice", "{2}/{2}", {"IT-7", "Ann"}, "Ann/Ann", {}, ""},
    {"CodeAndLine", "{code} (line {line})", {"it-7"}, "IT-7 (line 12)", {}, ""},
    // {n} is left for the label: where it goes in the text.
    {"RunningNumber", "Box {n} of {n}", {"IT-7"}, "Box  of ", {4, 8}, ""},
    {"Braces", "{{{2}}} }}{{", {"IT-7", "Ann"}, "{Ann} }{", {}, ""},
    {"EmptyField", "[{2}]", {"IT-7", "", "x"}, "[]", {}, ""},
    {"MissingField", "{3}", {"IT-7", "Ann"}, "", {}, "no field 3 for --text"},
    {"NotUtf8",
     "{2}",
     {"IT-7", "Jos\xE9"},
     "",
     {},
     "field 2 is not UTF-8 text (save the list as UTF-8)"},
};

class TextPatternFillTest : public testing::TestWithParam<FillCase> {};

TEST_P(TextPatternFillTest, FilledFromTheLine) {
    const FillCase& c = GetParam();
    const TextPattern::Parsed parsed = TextPattern::Parse(c.pattern);
    // Rows that Fill refuses must parse too: a missing field shows only against a record's cells.
    ASSERT_TRUE(parsed.pattern) << parsed.error;
    const auto cell = [&c](int n) -> FieldResult {
        // Fields count from 1, so with two cells {3} is refused, while an empty cell is still a
        // field. Fill adds " for --text" to this message.
        if (static_cast<std::size_t>(n) > c.cells.size()) {
            return {std::nullopt, "no field " + std::to_string(n)};
        }
        return {c.cells[static_cast<std::size_t>(n) - 1], {}};
    };
    std::string error;
    const std::optional<LabelLine> line = parsed.pattern->Fill("IT-7", 12, cell, error);
    if (c.error.empty()) {
        ASSERT_TRUE(line) << error;
        EXPECT_EQ(line->text, c.text);
        EXPECT_EQ(line->numberAt, c.numberAt);
    } else {
        EXPECT_FALSE(line);
        EXPECT_EQ(error, c.error);
    }
}

// Row names become test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(Patterns, TextPatternFillTest, testing::ValuesIn(kFills),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextPattern, WhatItTakesOfTheListLine) {
    const struct {
        const char* pattern;
        // True for {2} and {line}, but not for {code} or {n}.
        bool takesListLine;
        const char* literal;
    } patterns[] = {
        {"Property of {{ACME}}", false, "Property of {ACME}"},
        {"{code} #{n}", false, " #"},
        {"{2}", true, ""},
        {"line {line}", true, "line "},
    };
    for (const auto& p : patterns) {
        const TextPattern::Parsed parsed = TextPattern::Parse(p.pattern);
        ASSERT_TRUE(parsed.pattern) << parsed.error;
        EXPECT_EQ(parsed.pattern->TakesListLine(), p.takesListLine) << p.pattern;
        EXPECT_EQ(parsed.pattern->LiteralText(), p.literal) << p.pattern;
    }
}

} // namespace
