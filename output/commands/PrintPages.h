#pragma once

#include <cstdint>

#include "PrintBarcode.h"
#include "output/images/VectorBarcode.h"
#include "output/labels/LabelPage.h"

class CCode39Symbol;
class StandardSymbol;
struct StandardLook;

// The size orvane-cli prints a barcode of `length` characters at, where the Print command
// prints it: each drawn pixel 21.3/192 mm, rounded to whole device pixels (at least one)
// across and down, so that every bar has the same whole number of printer dots.
PrintSize WholeDotPrintSize(std::int32_t length, std::int32_t dpiX, std::int32_t dpiY);

// A standard symbol as orvane-cli prints it on a printer of `dpi` dots per inch, in its
// dots: its narrow bar 21.3/192 mm (a pixel of the glyphs) in whole dots, at least one,
// the wide elements as WholeElementWidths makes them, its bars and line as `look` says.
VectorBarcode StandardPrintDrawing(const StandardSymbol& symbol, const StandardLook& look,
                                   std::int32_t dpi);

// The page on which orvane-cli prints a code: a `widthMm` x `heightMm` page laid in the
// dots of a printer of `dpi` dots per inch, holding the code's barcode black on white with
// its top-left corner on dot (0, 0), the corner of the printable area. The glyphs at
// WholeDotPrintSize, each of their pixels a whole block of dots; the standard symbol as
// StandardPrintDrawing draws it. No label for a symbol without characters. Throws
// std::bad_alloc when the glyphs' rows cannot be had.
LabelPage GlyphCodePage(const CCode39Symbol& symbol, double widthMm, double heightMm, int dpi);
LabelPage StandardCodePage(const StandardSymbol& symbol, const StandardLook& look, double widthMm,
                           double heightMm, int dpi);
