#include "CodeCheck.h"

#include "CliOptions.h"
#include "Commands.h"
#include "barcode/Code39Table.h"

namespace {

// What the standard symbol would make of a character that the glyphs have not.
std::string StandardHint(char c) {
    const char capital = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    if (Code39Value(capital)) {
        return " (--style standard draws letters, space and - . $ / + % too)";
    }
    if (static_cast<unsigned char>(c) < 0x80) {
        return " (--style standard --full-ascii draws any ASCII character)";
    }
    return "";
}

} // namespace

SymbolOptions SymbolOptionsOf(const CliOptions& options, bool emptyAllowed) {
    return {options.style == BarcodeStyle::Glyphs ? SymbolStyle::Glyphs : SymbolStyle::Standard,
            options.asterisk, options.standard, emptyAllowed};
}

CheckedCode CheckCode(std::string_view code, const CliOptions& options, bool emptyAllowed) {
    SymbolMaking making = MakeSymbol(code, SymbolOptionsOf(options, emptyAllowed));
    CheckedCode result;
    result.upperCased = making.upperCased;
    if (!making.symbol) {
        if (making.badCharacter) {
            making.refusal += StandardHint(code[*making.badCharacter]);
        }
        result.refusal = std::move(making.refusal);
        return result;
    }
    result.code = making.symbol->Code();
    result.symbol = std::move(making.symbol);
    return result;
}

void NoteUpperCased(const CliOptions& options, const ListPlace* place) {
    static bool noted = false;
    if (options.quiet || noted) {
        return;
    }
    noted = true;
    const std::string note = "note: lower case letters are taken as capitals, as Code 39 has none "
                             "(--full-ascii encodes them)";
    if (place == nullptr) {
        Complain(note);
    } else if (place->firstRecord && !options.skipHeader) {
        ComplainAbout(place->list, place->line,
                      note + "; if this line is a header, --skip-header skips it");
    } else {
        ComplainAbout(place->list, place->line, note);
    }
}
