#pragma once

#include <optional>
#include <string>

#include "BarcodeImage.h"
#include "ImageFormat.h"

// One pixel of the symbol as the dialog's Print puts it on paper: 21.3 mm for 192 pixels.
inline constexpr double kPrintedMmPerPixel = 21.3 / 192;

// The highest resolution a raster file records.
inline constexpr int kMaxDpi = 100000;

// The size the user asked for; unset fields were not given.
struct SizeOptions {
    std::optional<int> scale;     // image pixels per symbol pixel, across and down
    std::optional<double> xdimMm; // the narrow bar (one symbol pixel) in millimetres
    std::optional<int> dpi;       // dots per inch of the device the image is made for
    int quietZone = 0;            // narrow-bar widths of white left and right
};

// How large a barcode is written.
struct OutputSize {
    // BMP and PNG: the pixels of the image. SVG and PDF: only the quiet zone counts; their
    // pixels are those of the symbol (scale 1).
    ImageGeometry geometry;
    // SVG and PDF: millimetres per pixel.
    double pixelMm = kPrintedMmPerPixel;
    // BMP and PNG: the resolution to record in the file, when known.
    std::optional<int> dpi;
};

// The size chosen for a format and a request, or why none can be.
struct SizeChoice {
    std::optional<OutputSize> size; // none when the request cannot be met
    std::string error;              // why not, naming the options: "--xdim needs --dpi ..."
    std::string note;               // worth telling although the size was chosen, or empty
};

// The narrow bar in whole dots: round(xdimMm x dpi / 25.4), at least 1.
int DotsForXdim(double xdimMm, int dpi);

// Decides the size. Vector formats make a symbol pixel `--xdim` millimetres, else the
// printed size times the scale. Raster formats scale each pixel by `--scale`, or by the
// whole dots of `--xdim` at `--dpi`, with a note when those dots differ from the asked
// width by more than 10 %; else scale 1. `--scale` and `--xdim` exclude each other.
SizeChoice ChooseOutputSize(ImageFormat format, const SizeOptions& options);
