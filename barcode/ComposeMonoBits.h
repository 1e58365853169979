#pragma once

#include <cstdint>
#include <string_view>

class CCode39Symbol;
class MonoBits;

// Builds a symbol's rows straight from its glyphs' rows, without a surface: exactly the
// bytes that CaptureMonoBits takes of the symbol drawn (Draw) and tinted (TintBars, in
// any colour) on a white surface just large enough for it. A cell whose character has
// no glyph stays light, as the white surface shows it.

// Fills every byte of an allocated MonoBits, pad bytes included. Its n cells hold the
// symbol's first n characters; cells past the symbol's end are light, as the surface
// reads outside itself. An empty MonoBits is left as it is.
void ComposeMonoBits(const CCode39Symbol& symbol, MonoBits& bits);
// The same for the symbol's characters (a CCode39Symbol's Text, asterisks included).
void ComposeMonoBits(std::string_view characters, MonoBits& bits);

// The same into `rows`, which holds MonoStride(cells) * kGlyphHeight bytes laid out as
// the rows of a MonoBits of `cells` characters (1 to kMaxSymbolLength; any other count
// writes nothing).
void ComposeMonoRows(const CCode39Symbol& symbol, int cells, std::uint8_t* rows);
void ComposeMonoRows(std::string_view characters, int cells, std::uint8_t* rows);
