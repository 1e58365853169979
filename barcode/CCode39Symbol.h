#pragma once

#include <cstdint>

#include "Geometry.h"

class BarcodeSurface;

// The barcode as a string of characters: the entered code, cut to kMaxDigits and
// optionally wrapped in the start/stop character "*", drawn one glyph per character.
class CCode39Symbol {
public:
    // Whether the next SetText wraps the code in "*". Changes nothing else.
    void SetAsterisks(bool asterisks) { m_bAsterisks = asterisks; }

    // Replaces the text with the first kMaxDigits characters of the NUL-terminated
    // code, wrapped in "*" when the option is on. No character is examined: whether
    // one can be drawn is decided when drawing.
    void SetText(const char* code);

    // Draws glyph i with its top-left at (24 i, 1). A character without a glyph leaves
    // its cell as it was. Draws nothing else.
    void Draw(BarcodeSurface& surface) const;

    const char* Text() const { return m_szText; }
    bool Asterisks() const { return m_bAsterisks; }
    std::int32_t Length() const { return m_nLength; }

private:
    char m_szText[kMaxSymbolLength + 1] = {};
    bool m_bAsterisks = false;
    std::int32_t m_nLength = 0;
};
