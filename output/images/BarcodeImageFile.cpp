#include "BarcodeImageFile.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "BarcodeBmp.h"
#include "BarcodeImage.h"
#include "EncodeError.h"
#include "PdfWriter.h"
#include "RasterDrawing.h"
#include "Units.h"
#include "VectorBarcode.h"
#include "WriteMonoBmp.h"
#include "WritePng.h"
#include "WriteSvg.h"
#include "barcode/MonoBits.h"
#include "barcode/StandardSymbol.h"

namespace {

void CheckSize(const OutputSize& size) {
    if (size.geometry.quietZone < 0 || size.geometry.quietZone > kMaxQuietZone) {
        throw std::invalid_argument("quiet zone out of range");
    }
    if (size.geometry.scale < 1 || size.geometry.scale > kMaxScale) {
        throw std::invalid_argument("scale out of range");
    }
    if (!(std::isfinite(size.pixelMm) && size.pixelMm > 0)) {
        throw std::invalid_argument("pixel size out of range");
    }
}

VectorBarcode VectorOf(const MonoBits& bits, const ImageOptions& options) {
    CheckSize(options.size);
    if (std::string refusal = PageSizeRefusal(options.format, options.size, bits.Width());
        !refusal.empty()) {
        throw EncodeError(refusal);
    }
    return MakeVectorBarcode(bits, options.size.geometry.quietZone, options.size.pixelMm,
                             options.color, options.title);
}

// The standard symbol of `characters` characters as a file draws it, in the file's unit:
// whole pixels for BMP and PNG (the narrow bar the scale's pixels, each pixel the --dpi's
// dot, else 21.3/192 mm), narrow bars of options.size.pixelMm millimetres for SVG and PDF.
struct StandardLayout {
    ElementWidths widths;
    double barHeight = 0;
    double quietZone = 0;
    double unitMm = 0;
    double width = 0; // of the whole drawing, quiet zones and line of text included
    double height = 0;
};

StandardLayout LayOutStandard(std::size_t characters, const ImageOptions& options) {
    const bool vector = IsVectorFormat(options.format);
    const int narrow = vector ? 1 : options.size.geometry.scale;
    StandardLayout layout;
    layout.widths = vector ? ElementWidths{1, options.look.ratio}
                           : WholeElementWidths(narrow, options.look.ratio);
    layout.quietZone = options.size.geometry.quietZone * narrow;
    if (vector) {
        layout.unitMm = options.size.pixelMm;
    } else {
        layout.unitMm = options.size.dpi ? DotsToMm(1, *options.size.dpi) : kPrintedMmPerPixel;
    }
    const double barsWidth = StandardSymbolWidth(characters, layout.widths);
    const double barHeight = StandardBarHeight(barsWidth, layout.unitMm, options.look);
    layout.barHeight = vector ? barHeight : std::max(1.0, std::round(barHeight));
    layout.width = barsWidth + 2 * layout.quietZone;
    layout.height = layout.barHeight + StandardTextHeight(layout.widths.narrow, options.look.text);
    return layout;
}

// Why a drawing of the layout's size cannot be made: libpng, and most readers, take no
// side of more than a million pixels, and BarcodeImage no more than kMaxPixels; a page no
// side longer than kMaxPageSideMm.
std::string LayoutRefusal(const StandardLayout& layout, ImageFormat format) {
    if (IsVectorFormat(format)) {
        return PageSideRefusal(layout.width * layout.unitMm, layout.height * layout.unitMm);
    }
    constexpr double kMaxSide = 1e6;
    if (layout.width * layout.height > static_cast<double>(BarcodeImage::kMaxPixels) ||
        layout.width > kMaxSide || layout.height > kMaxSide) {
        return "the image would be " + std::to_string(std::llround(layout.width)) + " x " +
               std::to_string(std::llround(layout.height)) +
               " pixels, more than can be made: ask for a smaller size";
    }
    return {};
}

void WriteVector(OutputFile& file, const VectorBarcode& barcode, ImageFormat format,
                 PdfWriter* pdf) {
    if (format == ImageFormat::Svg) {
        WriteSvg(file, barcode);
        return;
    }
    if (pdf == nullptr) {
        throw EncodeError("PDF output is not available in this build");
    }
    pdf->WritePdf(file, barcode);
}

} // namespace

void WriteBarcodeImage(OutputFile& file, const MonoBits& bits, const ImageOptions& options,
                       PdfWriter* pdf) {
    switch (options.format) {
    case ImageFormat::Bmp:
        WriteMonoBmp(file, BarcodeImage(bits, options.size.geometry), options.color);
        return;
    case ImageFormat::Png:
        WritePng(file, BarcodeImage(bits, options.size.geometry), options.color, options.size.dpi);
        return;
    case ImageFormat::Svg:
    case ImageFormat::Pdf:
        WriteVector(file, VectorOf(bits, options), options.format, pdf);
        return;
    }
    throw std::invalid_argument("unknown image format");
}

void WriteBarcodeImage(OutputFile& file, const CCode39Symbol& symbol, const ImageOptions& options,
                       PdfWriter* pdf) {
    // The file of the rows themselves is built in one block, headers and rows together.
    if (options.format == ImageFormat::Bmp && options.size.geometry == ImageGeometry{}) {
        WriteBarcodeBmp(file, symbol, options.color);
        return;
    }
    MonoBits bits;
    ComposeBarcode(symbol, bits);
    WriteBarcodeImage(file, bits, options, pdf);
}

std::string StandardSizeRefusal(const StandardSymbol& symbol, const ImageOptions& options) {
    return LayoutRefusal(LayOutStandard(symbol.Characters().size(), options), options.format);
}

std::size_t LargestStandardImageBytes(std::size_t characters, const ImageOptions& options) {
    if (IsVectorFormat(options.format)) {
        // Five rectangles a character, each in the drawing and as a line of the file, and the
        // line of text with its font.
        return (std::size_t{64} << 10) + characters * 5 * 128;
    }
    const StandardLayout layout = LayOutStandard(characters, options);
    if (!LayoutRefusal(layout, options.format).empty()) {
        // No such image is made: the largest that can be bounds it.
        return 2 * static_cast<std::size_t>(BarcodeImage::kMaxPixels / 8) + 4096;
    }
    const auto stride = (static_cast<std::size_t>(layout.width) + 31) / 32 * 4;
    const std::size_t rows = stride * static_cast<std::size_t>(layout.height);
    // The rows, and the file, which holds them (BMP) or less (PNG), and headers.
    return 2 * rows + 4096;
}

void WriteBarcodeImage(OutputFile& file, const StandardSymbol& symbol, const ImageOptions& options,
                       PdfWriter* pdf, TextRasterizer* text) {
    CheckSize(options.size);
    const StandardLayout layout = LayOutStandard(symbol.Characters().size(), options);
    if (std::string refusal = LayoutRefusal(layout, options.format); !refusal.empty()) {
        throw EncodeError(refusal);
    }
    VectorBarcode drawing =
        DrawStandardSymbol(symbol.Characters(), options.look.text ? symbol.Text() : "",
                           layout.widths, layout.barHeight, layout.quietZone);
    if (IsVectorFormat(options.format)) {
        drawing.pixelMm = layout.unitMm;
        drawing.color = options.color;
        drawing.title = options.title;
        WriteVector(file, drawing, options.format, pdf);
        return;
    }
    BarcodeImage image(static_cast<std::int32_t>(drawing.width),
                       static_cast<std::int32_t>(drawing.height));
    RasterizeDrawing(drawing, 0, 0, image, text);
    if (options.format == ImageFormat::Bmp) {
        WriteMonoBmp(file, image, options.color);
    } else {
        WritePng(file, image, options.color, options.size.dpi);
    }
}
