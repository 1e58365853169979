#pragma once

#include <cstddef>

#include "barcode/BarColor.h"

class BarcodeImage;
class MonoBits;
class OutputFile;

// Writes a filled MonoBits as a 1 bit per pixel BMP file: file header, info header,
// a two-entry colour table (the bar colour, then white) and the rows unchanged.
// Four blocks, in that order; a failing write passes to the caller.
void WriteMonoBmp(OutputFile& file, const MonoBits& bits, BarColor color);

// The same file of a scaled, quiet-zoned image; for an image of the rows themselves (scale
// 1, no quiet zone) the very same bytes.
void WriteMonoBmp(OutputFile& file, const BarcodeImage& image, BarColor color);

// The length of that file: 62 bytes of headers and colours, then the rows.
inline constexpr std::size_t kBmpHeadersSize = 62;
