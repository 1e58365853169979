#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// --rows RANGES: the records of a list to make, as printers take pages: "5", "11-40",
// "1-3,9". Records count from 1, after the header that --skip-header skips.
class RowSelection {
public:
    struct Parsed;
    // The selection, or why the ranges are refused: empty, a 0, a range that ends before it
    // starts, anything but numbers, '-' and ','.
    static Parsed Parse(std::string_view text);

    bool Contains(long record) const;
    // The last record selected: no later one is made.
    long Last() const { return m_last; }

private:
    explicit RowSelection(std::vector<std::pair<long, long>> ranges);
    std::vector<std::pair<long, long>> m_ranges; // first and last record of each, both in it
    long m_last = 0;
};

struct RowSelection::Parsed {
    std::optional<RowSelection> selection;
    std::string error; // "--rows needs ..."
};
