#include "WindowlessImage.h"

#include "MemoryFile.h"
#include "barcode/CCode39Symbol.h"

Bytes WindowlessImage(const std::string& code, bool asterisks, const ImageOptions& options) {
    CCode39Symbol symbol;
    symbol.SetAsterisks(asterisks);
    symbol.SetText(code.c_str());
    MemoryFile file;
    WriteBarcodeImage(file, symbol, options, nullptr);
    return file.Bytes();
}
