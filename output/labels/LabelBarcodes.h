#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "barcode/BarcodeSymbol.h"
#include "output/images/StandardDrawing.h"

// What a run keeps of a symbol, all that its label is drawn from: its characters (start
// and stop characters included; the standard symbol's with its Full ASCII pairs and check
// character) and its human-readable text (the glyphs': their characters).
struct LabelSymbol {
    std::string_view characters;
    std::string_view text;
};

// The barcodes of a run of labels, all of one style and look: each symbol's characters and
// text as MakeSymbol made them, kept one after the other in one buffer (the text only where
// it is not the characters themselves), and the characters of the longest symbol, which
// sets the narrow bar of all. A run keeps a few bytes a code, and no symbol is made again.
class LabelBarcodes {
public:
    LabelBarcodes() = default;
    LabelBarcodes(const SymbolOptions& options, const StandardLook& look);

    // Adds a symbol made with the options. std::length_error past 4 GiB of characters.
    void Add(const BarcodeSymbol& symbol);

    bool IsStandard() const { return m_options.style == SymbolStyle::Standard; }
    std::size_t Count() const { return m_ends.size(); }
    bool Empty() const { return m_ends.empty(); }
    const SymbolOptions& Options() const { return m_options; }
    const StandardLook& Look() const { return m_look; }

    // The symbol of code `code` (from 0), as it was added; valid while this lives unchanged.
    LabelSymbol Symbol(std::size_t code) const;
    // The characters of the longest symbol, start and stop characters included; at least 1.
    std::size_t LongestSymbol() const { return m_longest; }
    // The characters a symbol has beyond its code's: the asterisks, or the start, stop and
    // check characters.
    std::size_t Overhead() const;

private:
    // Where a symbol's characters and then its text end in m_symbols; a text that ends
    // where the characters do is the characters.
    struct End {
        std::uint32_t characters = 0;
        std::uint32_t text = 0;
    };
    SymbolOptions m_options;
    StandardLook m_look;
    std::string m_symbols; // each symbol's characters, and its text when it differs
    std::vector<End> m_ends;
    std::size_t m_longest = 1;
};
