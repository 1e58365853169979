#pragma once

#include <cstddef>

#include "barcode/BarColor.h"

class MonoBits;
class OutputFile;

// Writes a filled MonoBits as a 1 bit per pixel BMP file: file header, info header,
// a two-entry colour table (the bar colour, then white) and the rows unchanged.
// Four blocks, in that order; a failing write passes to the caller.
void WriteMonoBmp(OutputFile& file, const MonoBits& bits, BarColor color);

// The length of that file: 62 bytes of headers and colours, then the rows.
inline constexpr std::size_t kBmpHeadersSize = 62;
