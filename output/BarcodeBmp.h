#pragma once

#include "barcode/BarColor.h"

class CCode39Symbol;
class OutputFile;

// Writes the BMP file of a non-empty symbol in a colour without a window: the symbol is
// drawn and tinted on an in-memory surface just large enough for it, captured and
// written, giving the same bytes as saving it from the dialog. Throws
// std::invalid_argument for an empty symbol and std::bad_alloc when memory runs out.
void WriteBarcodeBmp(OutputFile& file, const CCode39Symbol& symbol, BarColor color);
