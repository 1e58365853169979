#pragma once

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <optional>
#include <string>
#include <string_view>

#include "output/images/EncodeError.h"

// The font families that text is set in, each found through fontconfig once and kept
// while the program runs.

// The family when none is named, and the Debian package that brings it.
inline constexpr const char* kDefaultFontFamily = "DejaVu Sans";
inline constexpr const char* kDefaultFontPackage = "fonts-dejavu-core";

struct FontFamily {
    std::string name;            // as installed: "DejaVu Sans"
    cairo_font_face_t* face;     // its regular face
    const FcCharSet* characters; // the characters it has glyphs for
};

// No family of that name is installed; what() says so.
class MissingFontError : public EncodeError {
public:
    using EncodeError::EncodeError;
};

// The family `name` (in any letter case; empty: kDefaultFontFamily). A MissingFontError
// when no such family is installed (fontconfig's stand-in for a missing family is never
// taken), an EncodeError when fontconfig or cairo cannot use it.
const FontFamily& FindFontFamily(const std::string& name);

// The first character of UTF-8 `text` that the family has no glyph for (a byte that is no
// well-formed UTF-8 counts as U+FFFD); none when it has them all.
std::optional<char32_t> FirstMissingCharacter(const FontFamily& family, std::string_view text);
