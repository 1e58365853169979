#include "Glyph.h"
#include "GlyphTable.h"

std::span<const Glyph> GlyphSet() { return kGlyphs; }

const Glyph* FindGlyph(char character) {
    const int index = GlyphIndexOf(character);
    return index < 0 ? nullptr : &kGlyphs[static_cast<std::size_t>(index)];
}
