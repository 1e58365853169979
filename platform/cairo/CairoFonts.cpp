#include "CairoFonts.h"

#include <cairo-ft.h>

#include <map>
#include <memory>
#include <mutex>
#include <variant>

#include "output/images/EncodeError.h"
#include "output/labels/Utf8.h"

namespace {

using Pattern = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;

// The name under which the pattern has `family`, in any letter case; empty when it has
// it under none.
std::string FamilyName(FcPattern* pattern, std::string_view family) {
    const std::string wanted(family);
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(wanted.c_str())) == 0) {
            return reinterpret_cast<const char*>(name);
        }
    }
    return {};
}

// Why a family cannot be had: not installed, or not usable.
struct NotFound {
    bool installed = false;
    std::string message;
};

// What looking for a family found: it, or why not.
using Found = std::variant<FontFamily, NotFound>;

Found Find(const std::string& family) {
    const bool isDefault = family.empty();
    const std::string wanted = isDefault ? kDefaultFontFamily : family;
    const std::string missing =
        isDefault ? std::string("the font ") + kDefaultFontFamily +
                        " is not installed (Debian package " + kDefaultFontPackage + ")"
                  : "no font family \"" + wanted +
                        "\" is installed (fc-list : family lists those that are)";
    Pattern pattern(FcPatternCreate(), &FcPatternDestroy);
    if (!pattern ||
        !FcPatternAddString(pattern.get(), FC_FAMILY,
                            reinterpret_cast<const FcChar8*>(wanted.c_str())) ||
        !FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern)) {
        return NotFound{true, "fontconfig cannot look for fonts"};
    }
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(nullptr, pattern.get(), &result), &FcPatternDestroy);
    if (!match) {
        return NotFound{false, missing};
    }
    std::string name = FamilyName(match.get(), wanted);
    FcCharSet* characters = nullptr;
    if (name.empty() ||
        FcPatternGetCharSet(match.get(), FC_CHARSET, 0, &characters) != FcResultMatch) {
        return NotFound{false, missing};
    }
    // The face keeps its own reference to the pattern; the characters are kept with it.
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match.get());
    if (const cairo_status_t status = cairo_font_face_status(face)) {
        cairo_font_face_destroy(face);
        return NotFound{true, "cairo cannot use the font " + name + ": " +
                                  cairo_status_to_string(status)};
    }
    return FontFamily{std::move(name), face, FcCharSetCopy(characters)};
}

// Releases fontconfig's configuration, which the first look for a font loads, when the
// program ends, as Qt does with its own: left to the end, part of what it holds is
// unreachable, and a leak checker reports it lost.
struct FontconfigRelease {
    FontconfigRelease() = default;
    FontconfigRelease(const FontconfigRelease&) = delete;
    FontconfigRelease& operator=(const FontconfigRelease&) = delete;
    ~FontconfigRelease() {
        if (FcConfig* config = FcConfigGetCurrent()) {
            FcConfigDestroy(config);
        }
    }
};

} // namespace

const FontFamily& FindFontFamily(const std::string& name) {
    static std::mutex mutex;
    // Never freed, as the faces in it are used until the program ends.
    static auto* const families = new std::map<std::string, Found>();
    static const FontconfigRelease release;
    const std::lock_guard lock(mutex);
    auto entry = families->find(name);
    if (entry == families->end()) {
        entry = families->emplace(name, Find(name)).first;
    }
    if (const auto* error = std::get_if<NotFound>(&entry->second)) {
        if (!error->installed) {
            throw MissingFontError(error->message);
        }
        throw EncodeError(error->message);
    }
    return std::get<FontFamily>(entry->second);
}

std::optional<char32_t> FirstMissingCharacter(const FontFamily& family, std::string_view text) {
    while (!text.empty()) {
        const auto character = FirstCharacter(text);
        const char32_t value = character ? character->value : 0xFFFD;
        if (!character || !FcCharSetHasChar(family.characters, value)) {
            return value;
        }
        text.remove_prefix(character->length);
    }
    return std::nullopt;
}
