#include "BarcodeBmp.h"

#include <new>
#include <stdexcept>

#include "WriteMonoBmp.h"
#include "barcode/CCode39Symbol.h"
#include "barcode/Geometry.h"
#include "barcode/MemorySurface.h"
#include "barcode/MonoBits.h"
#include "barcode/TintBars.h"

void CaptureBarcode(const CCode39Symbol& symbol, BarColor color, MonoBits& bits) {
    const int length = symbol.Length();
    if (length == 0) {
        throw std::invalid_argument("empty symbol");
    }
    MemorySurface surface(kCellWidth * length, kTopRow + kGlyphHeight, kWhite);
    symbol.Draw(surface);
    TintBars(surface, length, color);

    if (!bits.Allocate(length)) {
        throw std::bad_alloc();
    }
    CaptureMonoBits(surface, bits);
}

void WriteBarcodeBmp(OutputFile& file, const CCode39Symbol& symbol, BarColor color) {
    MonoBits bits;
    CaptureBarcode(symbol, color, bits);
    WriteMonoBmp(file, bits, color);
}
