#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "CCode39Symbol.h"
#include "StandardSymbol.h"

// The two ways a code becomes a barcode: the dialog's glyphs (digits, one glyph per
// character), or the standard Code 39 symbol.
enum class SymbolStyle { Glyphs, Standard };

// What makes a code a symbol: its style, and the options of that style.
struct SymbolOptions {
    SymbolStyle style = SymbolStyle::Glyphs;
    bool asterisks = false;   // glyphs: the start and stop character "*" around the code
    StandardOptions standard; // the standard symbol's check character and Full ASCII
    // Glyphs: whether an empty code is taken (with the asterisks it still gives a symbol).
    bool emptyAllowed = false;
};

struct SymbolMaking;

// A code read, checked and encoded into the symbol of its style: what every later step
// (the fit, the layout, each file and page) takes. It holds the dialog's CCode39Symbol or
// the StandardSymbol; only MakeSymbol makes one.
class BarcodeSymbol {
public:
    SymbolStyle Style() const {
        return std::holds_alternative<CCode39Symbol>(m_symbol) ? SymbolStyle::Glyphs
                                                               : SymbolStyle::Standard;
    }
    // The code as the symbol encodes it (lower case taken as upper case without Full ASCII).
    const std::string& Code() const { return m_code; }
    // The symbol's characters, start and stop characters included: the glyphs' text, or
    // the standard symbol's characters with its Full ASCII pairs and check character.
    std::string_view Characters() const;
    std::size_t CharacterCount() const { return Characters().size(); }
    // The characters beyond the code's own: the asterisks, or the start, stop and check
    // characters. Full ASCII pairs count as the code's.
    std::size_t Overhead() const { return m_overhead; }
    // The human-readable text: the standard symbol's line (UTF-8), the glyphs' characters.
    std::string_view Text() const;
    // The standard symbol's modulo 43 check character, when it has one.
    std::optional<char> CheckCharacter() const { return m_check; }

    // The glyph style's symbol; null in the standard style.
    const CCode39Symbol* Glyphs() const { return std::get_if<CCode39Symbol>(&m_symbol); }
    // The standard style's symbol; null in the glyph style.
    const StandardSymbol* Standard() const { return std::get_if<StandardSymbol>(&m_symbol); }

private:
    friend SymbolMaking MakeSymbol(std::string_view code, const SymbolOptions& options);
    BarcodeSymbol(std::string code, std::variant<CCode39Symbol, StandardSymbol> symbol,
                  std::size_t overhead, std::optional<char> check);

    std::string m_code;
    std::variant<CCode39Symbol, StandardSymbol> m_symbol;
    std::size_t m_overhead = 0;
    std::optional<char> m_check;
};

// What making a code into a symbol gives.
struct SymbolMaking {
    std::optional<BarcodeSymbol> symbol; // unless the code was refused
    std::string refusal;                 // why the code was refused; empty when it was not
    // Glyphs: the place (from 0) of the character that is not a digit, when that is why.
    std::optional<std::size_t> badCharacter;
    bool upperCased = false; // lower case letters were taken as upper case
};

// Reads, checks and encodes a code, once. The glyphs take 0 to kMaxDigits digits (an empty
// code only when the options allow it); the standard symbol what CheckStandardCode takes.
SymbolMaking MakeSymbol(std::string_view code, const SymbolOptions& options);
