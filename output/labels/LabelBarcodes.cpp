#include "LabelBarcodes.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

LabelBarcodes::LabelBarcodes(const SymbolOptions& options, const StandardLook& look)
    : m_options(options), m_look(look) {}

void LabelBarcodes::Add(const BarcodeSymbol& symbol) {
    const std::string_view characters = symbol.Characters();
    const std::string_view text = symbol.Text();
    const std::size_t added = characters.size() + (text == characters ? 0 : text.size());
    if (added > std::numeric_limits<std::uint32_t>::max() - m_symbols.size()) {
        throw std::length_error("a run's symbols take more than 4 GiB");
    }
    m_symbols += characters;
    End end;
    end.characters = static_cast<std::uint32_t>(m_symbols.size());
    if (text != characters) {
        m_symbols += text;
    }
    end.text = static_cast<std::uint32_t>(m_symbols.size());
    m_ends.push_back(end);
    m_longest = std::max(m_longest, characters.size());
}

LabelSymbol LabelBarcodes::Symbol(std::size_t code) const {
    const std::size_t begin = code == 0 ? 0 : m_ends.at(code - 1).text;
    const End end = m_ends.at(code);
    const std::string_view all(m_symbols);
    const std::string_view characters = all.substr(begin, end.characters - begin);
    if (end.text == end.characters) {
        return {characters, characters};
    }
    return {characters, all.substr(end.characters, end.text - end.characters)};
}

std::size_t LabelBarcodes::Overhead() const {
    if (IsStandard()) {
        return m_options.standard.checkCharacter ? 3 : 2;
    }
    return m_options.asterisks ? 2 : 0;
}
