#include "CodeCheck.h"

#include <cstdio>

#include "barcode/Geometry.h"

namespace {

std::string Quoted(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
        return std::string("'") + c + "'";
    }
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "'\\x%02X'", byte);
    return escaped;
}

} // namespace

std::optional<std::string> CheckCode(std::string_view code, bool asterisk) {
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (code[i] < '0' || code[i] > '9') {
            return "invalid character " + Quoted(code[i]) + " at position " +
                   std::to_string(i + 1) + ": a code holds digits only";
        }
    }
    if (code.size() > static_cast<std::size_t>(kMaxDigits)) {
        return "code of " + std::to_string(code.size()) + " digits: at most " +
               std::to_string(kMaxDigits) + " are allowed";
    }
    if (code.empty() && !asterisk) {
        return "No data to save!";
    }
    return std::nullopt;
}
