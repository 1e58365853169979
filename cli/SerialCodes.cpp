#include "SerialCodes.h"

#include <algorithm>
#include <charconv>

#include "output/labels/LabelSheet.h"

namespace {

// The ASCII digits at the end of `text`.
std::string_view NumberAtEnd(std::string_view text) {
    std::size_t start = text.size();
    while (start > 0 && text[start - 1] >= '0' && text[start - 1] <= '9') {
        --start;
    }
    return text.substr(start);
}

std::string_view WithoutLeadingZeros(std::string_view digits) {
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view() : digits.substr(first);
}

// Whether the number of digits `a` is less than that of `b`, both of any length.
bool Less(std::string_view a, std::string_view b) {
    a = WithoutLeadingZeros(a);
    b = WithoutLeadingZeros(b);
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// high - low, of digits `high` not less than `low`; none when it passes 18 digits.
std::optional<std::uint64_t> Difference(std::string_view low, std::string_view high) {
    const std::size_t width = std::max(low.size(), high.size());
    std::string result(width, '0');
    int borrow = 0;
    for (std::size_t k = 0; k < width; ++k) {
        const int a = k < high.size() ? high[high.size() - 1 - k] - '0' : 0;
        const int b = k < low.size() ? low[low.size() - 1 - k] - '0' : 0;
        int digit = a - b - borrow;
        borrow = digit < 0 ? 1 : 0;
        result[width - 1 - k] = static_cast<char>('0' + (digit + 10) % 10);
    }
    const std::string_view digits = WithoutLeadingZeros(result);
    if (digits.size() > 18) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

// The digits of `digits` plus `add`, as wide as `digits` at least.
std::string Added(std::string digits, std::uint64_t add) {
    std::size_t at = digits.size();
    while (add > 0) {
        const std::uint64_t sum =
            add % 10 + (at > 0 ? static_cast<std::uint64_t>(digits[at - 1] - '0') : 0);
        add = add / 10 + sum / 10;
        const char digit = static_cast<char>('0' + sum % 10);
        if (at > 0) {
            digits[--at] = digit;
        } else {
            digits.insert(digits.begin(), digit);
        }
    }
    return digits;
}

} // namespace

Serial::Parsed Serial::Parse(std::string_view text) {
    const std::size_t dots = text.find("..");
    if (dots == std::string_view::npos) {
        return {std::nullopt, "--serial needs FIRST..LAST, such as IT-00001..IT-00300, not '" +
                                  std::string(text) + "'"};
    }
    const std::string_view first = text.substr(0, dots);
    const std::string_view last = text.substr(dots + 2);
    const std::string_view firstNumber = NumberAtEnd(first);
    const std::string_view lastNumber = NumberAtEnd(last);
    for (const auto& [end, number] : {std::pair{first, firstNumber}, std::pair{last, lastNumber}}) {
        if (number.empty()) {
            return {std::nullopt,
                    "--serial: '" + std::string(end) + "' does not end in a number to count up"};
        }
    }
    const std::string_view prefix = first.substr(0, first.size() - firstNumber.size());
    if (last.substr(0, last.size() - lastNumber.size()) != prefix) {
        return {std::nullopt, "--serial: '" + std::string(first) + "' and '" + std::string(last) +
                                  "' differ in more than the number at their end"};
    }
    if (Less(lastNumber, firstNumber)) {
        return {std::nullopt, "--serial: LAST '" + std::string(last) + "' comes before FIRST '" +
                                  std::string(first) + "'"};
        ;
    }
    const std::optional<std::uint64_t> steps = Difference(firstNumber, lastNumber);
    if (!steps || *steps >= kMaxRunLabels) {
        return {std::nullopt, "--serial: " + std::string(text) + " passes " +
                                  std::to_string(kMaxRunLabels) + " codes: " + LongRunMessage()};
    }
    return {
        Serial{std::string(prefix), std::string(firstNumber), static_cast<std::size_t>(*steps) + 1},
        {}};
}

std::string Serial::CodeAt(std::size_t place) const { return prefix + Added(first, place); }

ListReader::Result SerialRecords::NextBuffered(ListRecord& record) {
    if (m_given == m_serial.count) {
        return ListReader::Result::End;
    }
    record.text = m_serial.CodeAt(m_given);
    record.cells.clear();
    record.line = static_cast<long>(++m_given);
    return ListReader::Result::Record;
}
