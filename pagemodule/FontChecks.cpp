#include "FontChecks.h"

#include <exception>

#include "platform/cairo/CairoFonts.h"
#include "platform/cairo/CairoText.h"

FontStatus FontStatusOf(const std::string& family) {
    try {
        CheckTextFont(family);
        return {};
    } catch (const MissingFontError& error) {
        return {true, error.what()};
    } catch (const std::exception& error) {
        return {false, error.what()};
    }
}

std::optional<char32_t> FirstMissingIn(const std::string& family, std::string_view text) {
    try {
        return FirstMissingCharacter(FindFontFamily(family), text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}
