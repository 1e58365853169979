#include "BatchList.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <stdexcept>
#include <utility>

#include "barcode/TextFields.h"

namespace {

constexpr std::string_view kBlanks = " \t";

bool HasControlCharacter(std::string_view text) {
    return std::ranges::any_of(text, [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

// The start of a long name, for a message: its first characters, whole.
std::string_view StartOf(std::string_view name) {
    constexpr std::size_t kShown = 40;
    std::size_t end = std::min(name.size(), kShown);
    while (end > 0 && end < name.size() && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) {
        --end; // not inside a UTF-8 character
    }
    return name.substr(0, end);
}

} // namespace

std::string_view TrimBlanks(std::string_view text) {
    if (text.ends_with('\r')) {
        text.remove_suffix(1);
    }
    return Trimmed(text, kBlanks);
}

NamePattern::Parsed NamePattern::Parse(std::string_view pattern) {
    if (pattern.empty()) {
        return {std::nullopt, "--name must not be empty"};
    }
    if (pattern.find('/') != std::string_view::npos) {
        return {std::nullopt, "--name must not contain '/': the files go into the -d folder"};
    }
    if (HasControlCharacter(pattern)) {
        return {std::nullopt, "--name must not contain a control character"};
    }
    bool placeholder = false;
    for (std::size_t at = pattern.find('{'); at != std::string_view::npos;
         at = pattern.find('{', at + 1)) {
        const std::string_view from = pattern.substr(at);
        if (!from.starts_with("{code}") && !from.starts_with("{line}")) {
            const std::size_t close = from.find('}');
            return {std::nullopt,
                    "--name: unknown placeholder '" +
                        std::string(from.substr(0, close == std::string_view::npos ? from.size()
                                                                                   : close + 1)) +
                        "'; use {code} and {line}"};
        }
        placeholder = true;
    }
    if (!placeholder) {
        return {std::nullopt, "--name must contain {code} or {line}, or every file would get "
                              "the same name"};
    }
    return {NamePattern(std::string(pattern)), {}};
}

FieldResult NamePattern::FileName(std::string_view code, long line, std::string_view extension,
                                  std::size_t longest) const {
    std::string name;
    std::size_t at = 0;
    for (std::size_t open = m_pattern.find('{'); open != std::string::npos;
         open = m_pattern.find('{', at)) {
        name.append(m_pattern, at, open - at);
        if (m_pattern.compare(open, 6, "{code}") == 0) {
            name.append(code);
        } else {
            name.append(std::to_string(line));
        }
        at = open + 6; // both placeholders are 6 characters long
    }
    name.append(m_pattern, at);
    name.append(extension);
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
        return {std::nullopt, "the name \"" + name + "\" would not be a file in the folder"};
    }
    if (HasControlCharacter(name)) {
        return {std::nullopt, "the name \"" + name + "\" holds a control character"};
    }
    if (name.size() > longest) {
        return {std::nullopt, "the name \"" + std::string(StartOf(name)) + "...\" is " +
                                  std::to_string(name.size()) + " bytes long, longer than the " +
                                  std::to_string(longest) + " a file name may have"};
    }
    return {std::move(name), {}};
}

bool NamePattern::MayRepeatNames() const {
    return m_pattern.find("{code}") != std::string::npos &&
           m_pattern.find("{line}") != std::string::npos;
}

std::string_view DuplicateCodes::CodeOf(std::size_t entry) const {
    const std::uint64_t begin = entry == 0 ? 0 : m_entries[entry - 1].end;
    return std::string_view(m_codes).substr(begin, m_entries[entry].end - begin);
}

std::size_t DuplicateCodes::SlotOf(std::string_view code, std::size_t hash) const {
    const std::size_t mask = m_slots.size() - 1; // a power of two
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t entry = m_slots[slot];
        if (entry == 0 || CodeOf(entry - 1) == code) {
            return slot;
        }
    }
}

void DuplicateCodes::Grow() {
    std::vector<std::uint32_t> slots(m_slots.empty() ? 64 : 2 * m_slots.size(), 0);
    m_slots.swap(slots);
    const std::hash<std::string_view> hash;
    for (std::size_t entry = 0; entry < m_entries.size(); ++entry) {
        const std::string_view code = CodeOf(entry);
        m_slots[SlotOf(code, hash(code))] = static_cast<std::uint32_t>(entry + 1);
    }
}

std::optional<long> DuplicateCodes::Check(std::string_view code, long line) {
    // At most half the slots taken, so that a search ends soon at an empty one.
    if (2 * (m_entries.size() + 1) > m_slots.size()) {
        if (m_slots.size() > std::numeric_limits<std::uint32_t>::max() / 2) {
            throw std::length_error("too many codes to tell their duplicates");
        }
        Grow();
    }
    const std::size_t slot = SlotOf(code, std::hash<std::string_view>()(code));
    if (const std::uint32_t entry = m_slots[slot]; entry != 0) {
        return m_entries[entry - 1].line;
    }
    m_codes.append(code);
    m_entries.push_back({m_codes.size(), line});
    m_slots[slot] = static_cast<std::uint32_t>(m_entries.size());
    return std::nullopt;
}

std::string DuplicateMessage(long firstLine) {
    return "duplicate of line " + std::to_string(firstLine);
}

std::optional<long> MadeNames::Check(const std::string& name, long line) {
    const auto [entry, inserted] = m_lines.try_emplace(name, line);
    if (inserted) {
        return std::nullopt;
    }
    return entry->second;
}

std::string RepeatedNameMessage(const std::string& name, long firstLine) {
    return "name " + name + " was made for line " + std::to_string(firstLine);
}
