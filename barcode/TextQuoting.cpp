#include "TextQuoting.h"

#include <cstdio>
#include <optional>

#include "Utf8Text.h"

std::string Quoted(std::string_view text, char mark) {
    std::string quoted(1, mark);
    quoted.append(text).push_back(mark);
    return quoted;
}

std::string QuotedCharacter(std::string_view text) {
    const auto byte = static_cast<unsigned char>(text.front());
    if (byte < 0x80) {
        if (byte >= 0x20 && byte < 0x7F) {
            return Quoted(text.substr(0, 1));
        }
    } else if (const std::optional<Utf8Character> character = FirstCharacter(text)) {
        return Quoted(text.substr(0, character->length));
    }
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "'\\x%02X'", byte);
    return escaped;
}
