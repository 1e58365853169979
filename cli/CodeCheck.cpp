#include "CodeCheck.h"

#include "CliOptions.h"
#include "Commands.h"
#include "barcode/Code39Table.h"
#include "barcode/Geometry.h"
#include "barcode/QuotedText.h"
#include "barcode/StandardCode.h"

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

std::optional<std::string> GlyphRefusal(std::string_view code, bool emptyAllowed) {
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (code[i] < '0' || code[i] > '9') {
            return "invalid character " + QuotedCharacter(code.substr(i, 1)) + " at position " +
                   std::to_string(i + 1) + ": a code holds digits only" + StandardHint(code[i]);
        }
    }
    if (code.size() > static_cast<std::size_t>(kMaxDigits)) {
        return "code of " + std::to_string(code.size()) + " digits: at most " +
               std::to_string(kMaxDigits) + " are allowed";
    }
    if (code.empty() && !emptyAllowed) {
        return "No data to save!";
    }
    return std::nullopt;
}

} // namespace

CheckedCode CheckCode(std::string_view code, const CliOptions& options, bool emptyAllowed) {
    if (options.style == BarcodeStyle::Glyphs) {
        return {std::string(code), false, GlyphRefusal(code, emptyAllowed)};
    }
    StandardCode checked = CheckStandardCode(code, options.standard.fullAscii);
    CheckedCode result{std::move(checked.code), checked.upperCased, std::nullopt};
    if (!checked.refusal.empty()) {
        result.refusal = std::move(checked.refusal);
    }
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
