#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "DotImage.h"

// One page of a PWG raster stream, as the printer would print it.
struct PwgPage {
    DotImage dots;     // each pixel a dot, dark as the page's colour space has it
    int dpiAcross = 0; // HWResolution
    int dpiDown = 0;
};

// A stream the decoder cannot take: the message says what and where.
class PwgError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Decodes PWG raster (PWG 5102.4, as IPP Everywhere printers are sent it): the sync word
// "RaS2", then per page a 1796-byte header (big-endian: the resolution at byte 276, width
// and height at 372 and 376, bits per colour and per pixel at 384 and 388, bytes per line
// at 392, the colour space at 400) and its lines, each group a repeat count byte followed
// by runs: 0..127 one pixel repeated 1..128 times, 129..255 257-N pixels as they are, 128
// the rest of the line white. Pages of 1 or 8 bits of grey (sgray, dark below half) or
// black (black, dark from half up; 1 bit: a set bit) are taken.
std::vector<PwgPage> DecodePwg(std::string_view stream);

// Reads a file and decodes it; throws PwgError, naming the file, also when it cannot be read.
std::vector<PwgPage> DecodePwgFile(const std::string& path);
