#include "StandardCode.h"

#include <optional>
#include <utility>

#include "Code39Table.h"
#include "TextQuoting.h"

namespace {

// A character of a code as it is encoded, or nothing when it cannot be.
std::optional<char> Encodable(char c, bool fullAscii) {
    if (fullAscii) {
        return static_cast<unsigned char>(c) < 0x80 ? std::optional<char>(c) : std::nullopt;
    }
    const char capital = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    return Code39Value(capital) ? std::optional<char>(capital) : std::nullopt;
}

StandardCode Refused(std::string why) {
    StandardCode refused;
    refused.refusal = std::move(why);
    return refused;
}

} // namespace

StandardCode CheckStandardCode(std::string_view code, bool fullAscii) {
    StandardCode checked;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const std::optional<char> c = Encodable(code[i], fullAscii);
        if (!c) {
            return Refused(
                "invalid character " + QuotedCharacter(code.substr(i)) + " at position " +
                std::to_string(i + 1) + ": a code holds " +
                (fullAscii ? "ASCII characters only" : "0-9, A-Z, space and - . $ / + % only"));
        }
        checked.upperCased = checked.upperCased || *c != code[i];
        checked.code += *c;
    }
    if (code.empty()) {
        return Refused("empty code: there is nothing to encode");
    }
    if (code.size() > kMaxStandardLength) {
        return Refused("code of " + std::to_string(code.size()) + " characters: at most " +
                       std::to_string(kMaxStandardLength) + " are allowed");
    }
    return checked;
}
