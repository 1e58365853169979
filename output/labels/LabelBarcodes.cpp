#include "LabelBarcodes.h"

#include <algorithm>
#include <stdexcept>

LabelBarcodes::LabelBarcodes(const SymbolOptions& options, const StandardLook& look)
    : m_options(options), m_look(look) {
    m_options.emptyAllowed = true; // each code was taken when its symbol was made
}

void LabelBarcodes::Add(const BarcodeSymbol& symbol) {
    m_codes += symbol.Code();
    m_ends.push_back(m_codes.size());
    m_longest = std::max(m_longest, symbol.CharacterCount());
}

std::string_view LabelBarcodes::Code(std::size_t code) const {
    const std::size_t begin = code == 0 ? 0 : m_ends.at(code - 1);
    return std::string_view(m_codes).substr(begin, m_ends.at(code) - begin);
}

BarcodeSymbol LabelBarcodes::Symbol(std::size_t code) const {
    SymbolMaking making = MakeSymbol(Code(code), m_options);
    if (!making.symbol) {
        throw std::invalid_argument(making.refusal); // Add took a symbol of the code
    }
    return std::move(*making.symbol);
}

std::size_t LabelBarcodes::Overhead() const {
    if (IsStandard()) {
        return m_options.standard.checkCharacter ? 3 : 2;
    }
    return m_options.asterisks ? 2 : 0;
}
