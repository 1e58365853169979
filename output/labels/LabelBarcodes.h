#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "barcode/BarcodeSymbol.h"
#include "output/images/StandardDrawing.h"

// The barcodes of a run of labels, all of one style and look: the codes, kept one after
// the other in one buffer, and the characters of the longest symbol, which sets the
// narrow bar of all. A code's symbol is made again when its label is laid out, so that a
// run keeps a few bytes a code and never the symbols of the whole list.
class LabelBarcodes {
public:
    LabelBarcodes() = default;
    LabelBarcodes(const SymbolOptions& options, const StandardLook& look);

    // Adds the code of a symbol made with the options.
    void Add(const BarcodeSymbol& symbol);

    bool IsStandard() const { return m_options.style == SymbolStyle::Standard; }
    std::size_t Count() const { return m_ends.size(); }
    bool Empty() const { return m_ends.empty(); }
    const SymbolOptions& Options() const { return m_options; }
    const StandardLook& Look() const { return m_look; }

    // Code `code` (from 0) as its symbol encodes it.
    std::string_view Code(std::size_t code) const;
    // The symbol of code `code`, made now.
    BarcodeSymbol Symbol(std::size_t code) const;
    // The characters of the longest symbol, start and stop characters included; at least 1.
    std::size_t LongestSymbol() const { return m_longest; }
    // The characters a symbol has beyond its code's: the asterisks, or the start, stop and
    // check characters.
    std::size_t Overhead() const;

private:
    SymbolOptions m_options;
    StandardLook m_look;
    std::string m_codes;             // every code, one after the other
    std::vector<std::size_t> m_ends; // where each code ends in m_codes
    std::size_t m_longest = 1;
};
