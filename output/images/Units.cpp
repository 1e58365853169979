#include "Units.h"

#include <charconv>
#include <string_view>
#include <system_error>

char* PutDecimals(char* at, char* end, double value, int decimals) {
    // to_chars, unlike printf, writes a decimal point whatever the locale.
    const auto [last, error] = std::to_chars(at, end, value, std::chars_format::fixed, decimals);
    if (error != std::errc()) {
        return nullptr;
    }
    const std::string_view text(at, static_cast<std::size_t>(last - at));
    if (text.find('.') == std::string_view::npos) {
        return last;
    }
    const std::size_t kept = text.find_last_not_of('0');
    return at + (text[kept] == '.' ? kept : kept + 1);
}

std::string FormatMm(double mm, int decimals) {
    // Lengths come from decimal numbers: 66.675 stands for itself, not for the nearest
    // double below it, and is shown as 66.68.
    const double nudged = mm + std::copysign(1e-9, mm);
    char text[64];
    const char* last = PutDecimals(text, text + sizeof text, nudged, decimals);
    if (last == nullptr) {
        // Too long for decimals (a length of no real thing): the shortest form, "1e+300",
        // which always fits.
        return std::string(text, std::to_chars(text, text + sizeof text, mm).ptr);
    }
    const std::string result(text, static_cast<std::size_t>(last - text));
    return result == "-0" ? "0" : result;
}
