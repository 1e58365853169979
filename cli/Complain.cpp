#include <algorithm>
#include <cstdio>

#include "Commands.h"
#include "output/labels/Utf8.h"

namespace {

bool IsPlainAscii(char c) { return c >= 0x20 && c < 0x7F; }

} // namespace

std::string Printable(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        // Runs of printable ASCII as they are, which most messages are from end to end.
        const auto run = std::find_if_not(text.begin() + static_cast<std::ptrdiff_t>(at),
                                          text.end(), IsPlainAscii);
        const auto end = static_cast<std::size_t>(run - text.begin());
        shown.append(text, at, end - at);
        at = end;
        if (at == text.size()) {
            break;
        }
        // C1 control characters (U+0080 to U+009F) steer terminals too.
        const std::optional<Utf8Character> character = static_cast<unsigned char>(text[at]) >= 0x80
                                                           ? FirstCharacter(text.substr(at))
                                                           : std::nullopt;
        if (character && character->value >= 0xA0) {
            shown.append(text, at, character->length);
            at += character->length;
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(text[at]));
            shown += escaped;
            ++at;
        }
    }
    return shown;
}

void Complain(const std::string& message) {
    std::fprintf(stderr, "orvane-cli: %s\n", Printable(message).c_str());
}

void ComplainAbout(const std::string& list, long line, const std::string& message) {
    std::fprintf(stderr, "%s:%ld: %s\n", Printable(list).c_str(), line, Printable(message).c_str());
}
