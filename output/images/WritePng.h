#pragma once

#include <optional>

#include "barcode/BarColor.h"

class BarcodeImage;
class OutputFile;

// Writes the image as a PNG file in one block: 1-bit indexed pixels, palette index 0 the
// bar colour (the colour of the BMP file's entry 0) and 1 white, so that the pixels are
// the BMP file's bit for bit; with a pHYs chunk of the resolution when dpi is given.
// Throws EncodeError for an image with a side over a million pixels, which PNG readers do
// not take, and std::bad_alloc when memory runs out, both before anything is written; a
// failing write passes to the caller.
void WritePng(OutputFile& file, const BarcodeImage& image, BarColor color, std::optional<int> dpi);
