#include "BarcodeSymbol.h"

#include <utility>

#include "Geometry.h"
#include "TextQuoting.h"

namespace {

// Why the glyphs cannot draw the code, when they cannot.
void CheckGlyphCode(std::string_view code, bool emptyAllowed, SymbolMaking& making) {
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (code[i] < '0' || code[i] > '9') {
            making.refusal = "invalid character " + QuotedCharacter(code.substr(i, 1)) +
                             " at position " + std::to_string(i + 1) + ": a code holds digits only";
            making.badCharacter = i;
            return;
        }
    }
    if (code.size() > static_cast<std::size_t>(kMaxDigits)) {
        making.refusal = "code of " + std::to_string(code.size()) + " digits: at most " +
                         std::to_string(kMaxDigits) + " are allowed";
    } else if (code.empty() && !emptyAllowed) {
        making.refusal = "No data to save!";
    }
}

} // namespace

BarcodeSymbol::BarcodeSymbol(std::string code, std::variant<CCode39Symbol, StandardSymbol> symbol,
                             std::size_t overhead, std::optional<char> check)
    : m_code(std::move(code)), m_symbol(std::move(symbol)), m_overhead(overhead), m_check(check) {}

std::string_view BarcodeSymbol::Characters() const {
    if (const CCode39Symbol* glyphs = Glyphs()) {
        return {glyphs->Text(), static_cast<std::size_t>(glyphs->Length())};
    }
    return Standard()->Characters();
}

std::string_view BarcodeSymbol::Text() const {
    if (const StandardSymbol* standard = Standard()) {
        return standard->Text();
    }
    return Characters();
}

SymbolMaking MakeSymbol(std::string_view code, const SymbolOptions& options) {
    SymbolMaking making;
    if (options.style == SymbolStyle::Glyphs) {
        CheckGlyphCode(code, options.emptyAllowed, making);
        if (making.refusal.empty()) {
            CCode39Symbol glyphs;
            glyphs.SetAsterisks(options.asterisks);
            const std::string text(code);
            glyphs.SetText(text.c_str());
            making.symbol = BarcodeSymbol(text, glyphs, options.asterisks ? 2 : 0, std::nullopt);
        }
        return making;
    }
    StandardEncoding encoding = EncodeStandard(code, options.standard);
    making.upperCased = encoding.upperCased;
    if (!encoding.symbol) {
        making.refusal = std::move(encoding.refusal);
        return making;
    }
    const std::string& characters = encoding.symbol->Characters();
    const std::optional<char> check = options.standard.checkCharacter
                                          ? std::optional<char>(characters[characters.size() - 2])
                                          : std::nullopt;
    std::string encoded = encoding.symbol->Code();
    making.symbol = BarcodeSymbol(std::move(encoded), std::move(*encoding.symbol),
                                  options.standard.checkCharacter ? 3 : 2, check);
    return making;
}
