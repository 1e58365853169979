#include "RowSelection.h"

#include <algorithm>
#include <charconv>

namespace {

// A record number from 1, all of the text; none otherwise.
std::optional<long> RecordNumber(std::string_view text) {
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || text.front() == '-' || error != std::errc() ||
        end != text.data() + text.size() || value < 1) {
        return std::nullopt;
    }
    return value;
}

} // namespace

RowSelection::RowSelection(std::vector<std::pair<long, long>> ranges)
    : m_ranges(std::move(ranges)) {
    for (const auto& range : m_ranges) {
        m_last = std::max(m_last, range.second);
    }
}

RowSelection::Parsed RowSelection::Parse(std::string_view text) {
    const std::string refused = "--rows needs record numbers from 1 of LIST, such as 5, 11-40 "
                                "or 1-3,9, not '" +
                                std::string(text) + "'";
    std::vector<std::pair<long, long>> ranges;
    std::string_view rest = text;
    for (;;) {
        const std::size_t comma = rest.find(',');
        const std::string_view item = rest.substr(0, comma);
        const std::size_t dash = item.find('-');
        const std::optional<long> first = RecordNumber(item.substr(0, dash));
        const std::optional<long> last =
            dash == std::string_view::npos ? first : RecordNumber(item.substr(dash + 1));
        if (!first || !last) {
            return {std::nullopt, refused};
        }
        if (*last < *first) {
            return {std::nullopt, "--rows: " + std::string(item) + " ends before it starts"};
        }
        ranges.emplace_back(*first, *last);
        if (comma == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(comma + 1);
    }
    return {RowSelection(std::move(ranges)), {}};
}

bool RowSelection::Contains(long record) const {
    return std::ranges::any_of(m_ranges, [record](const std::pair<long, long>& range) {
        return record >= range.first && record <= range.second;
    });
}
