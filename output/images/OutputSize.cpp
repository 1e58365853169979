#include "OutputSize.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "PageLimits.h"
#include "Units.h"
#include "barcode/Geometry.h"

namespace {

SizeChoice Refuse(std::string error) { return {std::nullopt, std::move(error), {}}; }

std::string Format(const char* format, auto... values) {
    char text[160];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

} // namespace

int DotsForXdim(double xdimMm, int dpi) {
    const double dots = std::round(xdimMm * dpi / kMmPerInch);
    return dots < 1 ? 1 : static_cast<int>(std::min(dots, 2147483647.0));
}

SizeChoice ChooseOutputSize(ImageFormat format, const SizeOptions& options) {
    if (options.quietZone < 0 || options.quietZone > kMaxQuietZone) {
        return Refuse(Format("--quiet-zone must be 0 to %d", kMaxQuietZone));
    }
    if (options.scale && (*options.scale < 1 || *options.scale > kMaxScale)) {
        return Refuse(Format("--scale must be 1 to %d", kMaxScale));
    }
    if (options.dpi && (*options.dpi < kMinDpi || *options.dpi > kMaxDpi)) {
        return Refuse(Format("--dpi must be %d to %d", kMinDpi, kMaxDpi));
    }
    // NaN fails both comparisons.
    if (options.xdimMm && !(*options.xdimMm >= kMinXdimMm && *options.xdimMm <= kMaxXdimMm)) {
        return Refuse(Format("--xdim must be a width from %g to %g mm", kMinXdimMm, kMaxXdimMm));
    }
    if (options.scale && options.xdimMm) {
        return Refuse("--scale and --xdim cannot be used together");
    }

    OutputSize size;
    size.geometry.quietZone = options.quietZone;
    if (IsVectorFormat(format)) {
        size.pixelMm = options.xdimMm.value_or(kPrintedMmPerPixel * options.scale.value_or(1));
        return {size, {}, {}};
    }

    size.dpi = options.dpi;
    if (!options.xdimMm) {
        size.geometry.scale = options.scale.value_or(1);
        return {size, {}, {}};
    }
    if (!options.dpi) {
        return Refuse(Format("--xdim needs --dpi for %s: the narrow bar is made of whole dots",
                             std::string(NameOf(format)).c_str()));
    }
    const double xdim = *options.xdimMm;
    const int dpi = *options.dpi;
    const int dots = DotsForXdim(xdim, dpi);
    if (dots > kMaxScale) {
        return Refuse(Format("--xdim %g at %d dpi is %d dots; at most %d can be made", xdim, dpi,
                             dots, kMaxScale));
    }
    size.geometry.scale = dots;
    SizeChoice choice{size, {}, {}};
    const double made = dots * kMmPerInch / dpi;
    const double change = (made - xdim) / xdim;
    if (std::abs(change) > 0.10) {
        choice.note = Format("--xdim %g at %d dpi makes the narrow bar %d dot%s, %.3f mm: %.0f %% "
                             "%s than asked",
                             xdim, dpi, dots, dots == 1 ? "" : "s", made, std::abs(change) * 100,
                             change > 0 ? "wider" : "narrower");
    }
    return choice;
}

std::string PageSizeRefusal(ImageFormat format, const OutputSize& size, int symbolWidth) {
    if (!IsVectorFormat(format)) {
        return {};
    }
    return PageSideRefusal((symbolWidth + 2.0 * size.geometry.quietZone) * size.pixelMm,
                           kGlyphHeight * size.pixelMm);
}

std::string PageSideRefusal(double widthMm, double heightMm) {
    const bool wide = widthMm > kMaxPageSideMm;
    if (!wide && heightMm <= kMaxPageSideMm) {
        return {};
    }
    return "the barcode's page would be " + FormatMm(wide ? widthMm : heightMm) + " mm " +
           (wide ? "wide" : "tall") + ", and a page is at most " + MaxPageSideText();
}

std::size_t LargestImageBytes(ImageFormat format, const OutputSize& size) {
    if (IsVectorFormat(format)) {
        // A 20-character symbol has about 300 rectangles: well within this, at any size.
        return std::size_t{64} << 10;
    }
    const ImageGeometry& geometry = size.geometry;
    const auto width =
        static_cast<std::size_t>(kMaxSymbolLength * kCellWidth + 2 * geometry.quietZone) *
        static_cast<std::size_t>(geometry.scale);
    const std::size_t stride = (width + 31) / 32 * 4;
    const std::size_t rows = stride * kGlyphHeight * static_cast<std::size_t>(geometry.scale);
    // The scaled rows, and the file, which holds them (BMP) or less (PNG), and headers.
    return 2 * rows + 4096;
}
