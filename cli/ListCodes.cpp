#include "ListCodes.h"

#include <algorithm>
#include <charconv>

#include "CliOptions.h"
#include "Utf16Decoder.h"
#include "output/labels/LabelSheet.h"

namespace {

// Why a UTF-16 list's text that holds Utf16Decoder::kNoCharacter is refused.
std::string NoUtf16(const std::string& what) {
    return what + " is not UTF-16 text (a surrogate without its pair, or an odd byte at the end)";
}

bool HoldsNoUtf16(const ListRecord& record, std::string_view text) {
    return record.utf16 && text.find(Utf16Decoder::kNoCharacter) != std::string_view::npos;
}

// Cell `column` (from 1) of a record, or why it has none.
FieldResult CellOf(const ListRecord& record, int column) {
    const std::size_t count = record.cells.size();
    if (static_cast<std::size_t>(column) > count) {
        return {std::nullopt, "has " + std::to_string(count) + (count == 1 ? " field" : " fields") +
                                  ", no field " + std::to_string(column)};
    }
    const std::string& cell = record.cells[static_cast<std::size_t>(column) - 1];
    if (HoldsNoUtf16(record, cell)) {
        return {std::nullopt, NoUtf16("field " + std::to_string(column))};
    }
    return {cell, {}};
}

// A cell as a line of text takes it: each line break in it (CRLF, LF or CR) a space.
std::string OnOneLine(std::string_view cell) {
    std::string line;
    line.reserve(cell.size());
    for (std::size_t i = 0; i < cell.size(); ++i) {
        if (cell[i] == '\r' || cell[i] == '\n') {
            line.push_back(' ');
            i += cell[i] == '\r' && i + 1 < cell.size() && cell[i + 1] == '\n' ? 1 : 0;
        } else {
            line.push_back(cell[i]);
        }
    }
    return line;
}

} // namespace

ListCodes::ListCodes(const CliOptions& options)
    : m_options(options), m_headerToSkip(options.skipHeader) {}

ListReader::Layout ListCodes::LayoutFor(const CliOptions& options) {
    const bool labelFields =
        options.labels && (options.labels->copiesColumn > 0 ||
                           std::ranges::any_of(options.labels->text, [](const TextPattern& line) {
                               return line.TakesListLine();
                           }));
    return options.column > 0 || labelFields ? ListReader::Layout::Cells
                                             : ListReader::Layout::Lines;
}

bool ListCodes::Selected() {
    ++m_records;
    return !m_options.rows || m_options.rows->Contains(m_records);
}

bool ListCodes::PastRows() const { return m_options.rows && m_records >= m_options.rows->Last(); }

ListEntry ListCodes::Take(const ListRecord& record) {
    if (m_headerToSkip) {
        m_headerToSkip = false;
        return {};
    }
    if (!Selected()) {
        return {};
    }
    std::string refusal;
    std::size_t copies = 1;
    if (m_options.labels && m_options.labels->copiesColumn > 0) {
        const std::optional<std::size_t> count = CopiesOf(record, refusal);
        if (!count) {
            return {ListEntry::Kind::Refused, std::move(refusal)};
        }
        if (*count == 0) {
            return {}; // no labels of this record
        }
        copies = *count;
    }
    CheckedCode code = CodeOf(record);
    if (code.refusal) {
        return {ListEntry::Kind::Refused, std::move(*code.refusal)};
    }
    std::vector<LabelLine> lines;
    if (!FillLines(record, code.code, lines, refusal)) {
        return {ListEntry::Kind::Refused, std::move(refusal)};
    }
    if (const auto first = m_seen.Check(code.code, record.line)) {
        return {ListEntry::Kind::Refused, DuplicateMessage(*first)};
    }
    return {ListEntry::Kind::Code, std::move(code.code),  code.upperCased, copies,
            std::move(lines),      std::move(code.symbol)};
}

ListEntry ListCodes::TakeUnread(std::string why) {
    if (m_headerToSkip) {
        m_headerToSkip = false;
        return {};
    }
    if (!Selected()) {
        return {};
    }
    return {ListEntry::Kind::Refused, std::move(why)};
}

std::optional<std::size_t> ListCodes::CopiesOf(const ListRecord& record,
                                               std::string& refusal) const {
    const int column = m_options.labels->copiesColumn;
    FieldResult field = CellOf(record, column);
    if (!field.field) {
        refusal = std::move(field.error) + " for --copies-column";
        return std::nullopt;
    }
    const std::string& text = *field.field;
    const std::string name = "field " + std::to_string(column);
    if (text.empty()) {
        refusal = name + " is empty: it gives the code's number of labels";
        return std::nullopt;
    }
    std::size_t count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (end != text.data() + text.size() ||
        (error != std::errc() && error != std::errc::result_out_of_range)) {
        refusal = name + " is no number of labels: '" + text + "'";
        return std::nullopt;
    }
    if (error == std::errc::result_out_of_range || count > kMaxRunLabels) {
        refusal = name + " asks for " + text + " labels, more than the " +
                  std::to_string(kMaxRunLabels) + " a run makes";
        return std::nullopt;
    }
    return count;
}

bool ListCodes::FillLines(const ListRecord& record, const std::string& code,
                          std::vector<LabelLine>& lines, std::string& refusal) const {
    if (!m_options.labels) {
        return true;
    }
    const auto field = [&record](int column) {
        FieldResult cell = CellOf(record, column);
        if (cell.field) {
            cell.field = OnOneLine(*cell.field);
        }
        return cell;
    };
    for (const TextPattern& pattern : m_options.labels->text) {
        std::optional<LabelLine> filled = pattern.Fill(code, record.line, field, refusal);
        if (!filled) {
            return false;
        }
        lines.push_back(std::move(*filled));
    }
    return true;
}

// The record's code made into its symbol, or why the record has no good one.
CheckedCode ListCodes::CodeOf(const ListRecord& record) const {
    const auto refused = [](std::string why) {
        CheckedCode refusal;
        refusal.refusal = std::move(why);
        return refusal;
    };
    std::string code;
    if (m_options.column > 0) {
        FieldResult field = CellOf(record, m_options.column);
        if (!field.field) {
            return refused(std::move(field.error));
        }
        if (field.field->empty()) {
            return refused("field " + std::to_string(m_options.column) + " is empty");
        }
        code = std::move(*field.field);
    } else { // the whole line, also where the lines of text take its cells
        if (HoldsNoUtf16(record, record.text)) {
            return refused(NoUtf16("the line"));
        }
        code = TrimBlanks(record.text);
    }
    return CheckCode(code, m_options, m_options.asterisk);
}
