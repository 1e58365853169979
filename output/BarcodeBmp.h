#pragma once

#include "barcode/BarColor.h"

class CCode39Symbol;
class MonoBits;
class OutputFile;

// Fills `bits` with the rows of a non-empty symbol in a colour, drawn and tinted on an
// in-memory surface just large enough for it and captured, as the dialog would. Throws
// std::invalid_argument for an empty symbol and std::bad_alloc when memory runs out.
void CaptureBarcode(const CCode39Symbol& symbol, BarColor color, MonoBits& bits);

// Writes the BMP file of a non-empty symbol in a colour without a window: the symbol is
// drawn and tinted on an in-memory surface just large enough for it, captured and
// written, giving the same bytes as saving it from the dialog. Throws as CaptureBarcode.
void WriteBarcodeBmp(OutputFile& file, const CCode39Symbol& symbol, BarColor color);
