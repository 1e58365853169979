#include "LabelSymbolFit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "LabelError.h"
#include "LabelLength.h"
#include "barcode/Geometry.h"
#include "barcode/StandardBars.h"
#include "output/images/Units.h"

namespace {

// Lets a size computed to fit exactly still fit after rounding errors.
constexpr double kTolerance = 1e-9;

bool IsStandard(const LabelSymbolSize& symbol) { return symbol.style == SymbolStyle::Standard; }

// The glyphs' size in narrow bars, quiet zones included.
BarcodeModules GlyphModules(const LabelSymbolSize& symbol) {
    return LabelBarcodeModules(symbol.characters, symbol.quietZone);
}

// The symbol's width in narrow bars, quiet zones included.
double ModulesAcross(const LabelSymbolSize& symbol) {
    if (IsStandard(symbol)) {
        return StandardSymbolWidth(symbol.characters, {1, symbol.look.ratio}) +
               2.0 * symbol.quietZone;
    }
    return static_cast<double>(GlyphModules(symbol).width);
}

// The symbol's height that grows with its narrow bar, in narrow bars: the glyphs', or the
// standard symbol's human-readable line.
double ModulesHigh(const LabelSymbolSize& symbol) {
    if (IsStandard(symbol)) {
        return symbol.look.text ? kTextHeight : 0;
    }
    return kGlyphHeight;
}

// The height (mm) of the standard symbol's bars at the least: the one asked for, else the
// least scanners are made for. The glyphs have no bars of a height of their own.
double LeastBars(const LabelSymbolSize& symbol) {
    return IsStandard(symbol) ? symbol.look.heightMm.value_or(kMinBarHeightMm) : 0;
}

double InnerWidth(const LabelProduct& product) {
    return product.labelWidth - 2 * product.markupMargin;
}

double InnerHeight(const LabelProduct& product) {
    return product.labelHeight - 2 * product.markupMargin;
}

// The symbol at one narrow bar: mm, or whole dots when `dpi` is not 0.
struct Trial {
    bool fits = false;
    double xdim = 0;   // mm
    long xdimDots = 0; // with a resolution
    double width = 0;  // mm, quiet zones included
    double scaled = 0; // mm: the height that grows with the narrow bar (ModulesHigh)
    double room = 0;   // the height (mm) the label leaves beside the scaled height
    double bars = 0;   // the standard symbol's bars' height (mm)
    long barsDots = 0; // with a resolution
};

Trial Try(const LabelProduct& product, const LabelSymbolSize& symbol, double xdim, long dots,
          int dpi) {
    Trial trial;
    const StandardLook& look = symbol.look;
    const bool standard = IsStandard(symbol);
    trial.xdim = dpi > 0 ? DotsToMm(static_cast<double>(dots), dpi) : xdim;
    trial.xdimDots = dpi > 0 ? dots : 0;
    if (standard && dpi > 0) {
        const ElementWidths widths = WholeElementWidths(static_cast<int>(dots), look.ratio);
        trial.width = DotsToMm(StandardSymbolWidth(symbol.characters, widths) +
                                   2.0 * symbol.quietZone * static_cast<double>(dots),
                               dpi);
        trial.scaled = DotsToMm(StandardTextHeight(static_cast<double>(dots), look.text), dpi);
    } else {
        trial.width = ModulesAcross(symbol) * trial.xdim;
        trial.scaled = ModulesHigh(symbol) * trial.xdim;
    }
    const double across = InnerWidth(product);
    if (product.shape == LabelShape::Round) {
        trial.room = trial.width <= across
                         ? std::sqrt(across * across - trial.width * trial.width) - trial.scaled
                         : -1;
    } else {
        trial.room = trial.width <= across * (1 + kTolerance)
                         ? InnerHeight(product) - symbol.textMm - trial.scaled
                         : -1;
    }
    if (!standard) {
        trial.fits = trial.room >= -kTolerance;
        return trial;
    }
    // The bars: the height asked for, else all the room; in whole dots.
    trial.bars = look.heightMm.value_or(trial.room);
    if (dpi > 0) {
        const double barDots = MmToDots(trial.bars, dpi);
        trial.barsDots = look.heightMm ? std::max(1L, std::lround(barDots))
                                       : static_cast<long>(std::floor(barDots + kTolerance));
        trial.bars = DotsToMm(static_cast<double>(trial.barsDots), dpi);
    }
    // Bars of a given height are as near it as whole dots allow; else at least the least.
    trial.fits = trial.room >= 0 && trial.bars > 0 && trial.bars <= trial.room + kTolerance &&
                 (look.heightMm || trial.bars >= kMinBarHeightMm - kTolerance);
    return trial;
}

// The nearest whole dots of a given narrow bar, at least one; far wider than any label, a
// bar's dots need not be counted exactly.
long NearestDots(double xdim, int dpi) {
    return std::max(1L, std::lround(std::min(MmToDots(xdim, dpi), 1e9)));
}

// The most dots a narrow bar can have with which the symbol fits, up to `widest` mm; 0 when
// not even one.
long LargestDots(const LabelProduct& product, const LabelSymbolSize& symbol, int dpi,
                 double widest) {
    for (long dots = static_cast<long>(std::floor(MmToDots(widest, dpi) + kTolerance)); dots > 0;
         --dots) {
        if (Try(product, symbol, 0, dots, dpi).fits) {
            return dots;
        }
    }
    return 0;
}

// The widest narrow bar chosen at `dpi` when none is given, in whole dots: kLargestLabelXdim
// to the nearest for the standard symbol, rounded down for the glyphs.
long WidestChosenDots(const LabelSymbolSize& symbol, int dpi) {
    const double dots = MmToDots(kLargestLabelXdim, dpi);
    return IsStandard(symbol) ? std::max(1L, std::lround(dots))
                              : static_cast<long>(std::floor(dots + kTolerance));
}

// "the barcode (179 x 100 narrow bars)" or the standard symbol's widths and heights, and
// its lines of text when it has some.
std::string BarcodeText(const LabelSymbolSize& symbol) {
    std::string text;
    if (IsStandard(symbol)) {
        const StandardLook& look = symbol.look;
        text = "the barcode (" + FormatMm(ModulesAcross(symbol)) +
               " narrow bars wide with its quiet zones, its bars " +
               (look.heightMm ? FormatMm(*look.heightMm) + " mm high"
                              : "at least " + FormatMm(kMinBarHeightMm) + " mm high");
        if (look.text) {
            text += ", its text " + FormatMm(kTextHeight) + " narrow bars below them";
        }
        text += ")";
    } else {
        const BarcodeModules modules = GlyphModules(symbol);
        text = "the barcode (" + std::to_string(modules.width) + " x " +
               std::to_string(modules.height) + " narrow bars)";
    }
    if (symbol.textMm > 0) {
        text += " and its lines of text (" + FormatMm(symbol.textMm) + " mm high)";
    }
    return text;
}

// "... does not fit on LABEL", or for the barcode and its lines of text, "do not fit".
std::string NotFitText(const LabelProduct& product, const LabelSymbolSize& symbol) {
    return BarcodeText(symbol) + (symbol.textMm > 0 ? " do not fit on " : " does not fit on ") +
           LabelDescription(product);
}

[[noreturn]] void RefuseNoRoom(const LabelProduct& product, const LabelSymbolSize& symbol) {
    const std::string message = NotFitText(product, symbol) + ": ";
    const double height = InnerHeight(product);
    if (InnerWidth(product) <= 0 || height <= 0) {
        throw LabelError(message + "its margin leaves no room");
    }
    if (IsStandard(symbol)) {
        std::string why = "its bars need " + FormatMm(LeastBars(symbol)) + " mm of height";
        if (symbol.textMm > 0) {
            why += ", its lines of text " + FormatMm(symbol.textMm) + " mm,";
        }
        throw LabelError(message + why + " and the label leaves " + FormatMm(height) +
                         " mm inside its margin");
    }
    if (symbol.textMm > 0) {
        throw LabelError(message + "the text takes " + FormatMm(symbol.textMm) + " mm of the " +
                         FormatMm(height) + " mm of height inside its margin (fewer lines or " +
                         "smaller text fit)");
    }
    throw LabelError(message + "its margin leaves no room");
}

[[noreturn]] void RefuseFit(const LabelProduct& product, const LabelSymbolSize& symbol,
                            const Trial& trial, int dpi, double largest) {
    std::string message = NotFitText(product, symbol) + ": at xdim " + XdimText(trial.xdim) + " mm";
    if (dpi > 0) {
        message += " (" + DotsText(trial.xdimDots, dpi) + ")";
    }
    const double margins = 2 * product.markupMargin;
    const double height = LeastBars(symbol) + trial.scaled + symbol.textMm;
    message += symbol.textMm > 0 ? " they need " : " it needs ";
    if (product.shape == LabelShape::Round) {
        message +=
            "a round label " + FormatMm(std::hypot(trial.width, height) + margins) + " mm across";
    } else {
        message += FormatMm(trial.width + margins) + " x " + FormatMm(height + margins) + " mm";
    }
    message += "; the largest xdim that fits is ";
    if (dpi > 0) {
        if (const long dots = LargestDots(product, symbol, dpi, largest); dots > 0) {
            message += XdimText(DotsToMm(static_cast<double>(dots), dpi)) + " mm (" +
                       DotsText(dots, dpi) + ")";
        } else {
            message +=
                XdimText(largest) + " mm, less than one dot at " + std::to_string(dpi) + " dpi";
        }
    } else {
        message += XdimText(largest) + " mm";
    }
    throw LabelError(message);
}

} // namespace

double LargestLabelXdim(const LabelProduct& product, const LabelSymbolSize& symbol) {
    const double modules = ModulesAcross(symbol);
    const double high = ModulesHigh(symbol);
    const double least = LeastBars(symbol);
    const double across = InnerWidth(product);
    if (across <= 0 || InnerHeight(product) <= 0) {
        return 0;
    }
    if (product.shape == LabelShape::Round) {
        if (least == 0) {
            // The symbol's corners on the circle inside the margin.
            return across / std::hypot(modules, high);
        }
        // (modules x)^2 + (least + high x)^2 = across^2, for the larger root x.
        const double a = modules * modules + high * high;
        const double b = 2 * least * high;
        const double c = least * least - across * across;
        const double discriminant = b * b - 4 * a * c;
        return c >= 0 ? 0 : (-b + std::sqrt(discriminant)) / (2 * a);
    }
    const double height = InnerHeight(product) - symbol.textMm - least;
    if (height < 0) {
        return 0;
    }
    const double byWidth = across / modules;
    return high > 0 ? std::min(byWidth, height / high) : byWidth;
}

bool LabelSymbolFits(const LabelProduct& product, const LabelSymbolSize& symbol, double xdim,
                     std::optional<int> dpi) {
    const int resolution = dpi.value_or(0);
    const long dots = resolution > 0 ? NearestDots(xdim, resolution) : 0;
    return Try(product, symbol, xdim, dots, resolution).fits;
}

BarcodeFit FitLabelSymbol(const LabelProduct& product, const LabelSymbolSize& symbol,
                          std::optional<double> xdim, std::optional<int> dpi) {
    if (ModulesAcross(symbol) <= 0) {
        throw LabelError("a barcode needs a size of more than 0 narrow bars");
    }
    if (xdim && !(*xdim > 0 && std::isfinite(*xdim))) {
        throw LabelError("the narrow bar (xdim) must be more than 0 mm");
    }
    if (dpi && *dpi <= 0) {
        throw LabelError("the printer resolution must be more than 0 dpi");
    }
    const int resolution = dpi.value_or(0);
    const double largest = LargestLabelXdim(product, symbol);
    if (largest <= 0) {
        RefuseNoRoom(product, symbol);
    }
    Trial trial;
    if (xdim) {
        const long dots = resolution > 0 ? NearestDots(*xdim, resolution) : 0;
        trial = Try(product, symbol, *xdim, dots, resolution);
    } else if (resolution > 0) {
        const double widest = std::min(
            DotsToMm(static_cast<double>(WidestChosenDots(symbol, resolution)), resolution),
            largest);
        const long dots = LargestDots(product, symbol, resolution, widest);
        trial = Try(product, symbol, 0, std::max(1L, dots), resolution);
    } else {
        trial = Try(product, symbol, std::min(kLargestLabelXdim, largest), 0, 0);
    }
    if (!trial.fits) {
        RefuseFit(product, symbol, trial, resolution, largest);
    }
    BarcodeFit fit;
    if (!IsStandard(symbol)) {
        fit.modules = GlyphModules(symbol);
    }
    fit.xdim = trial.xdim;
    fit.xdimDots = static_cast<int>(trial.xdimDots);
    fit.dpi = resolution;
    fit.width = trial.width;
    fit.barHeight = trial.bars;
    fit.barHeightDots = trial.barsDots;
    fit.height = trial.bars + trial.scaled;
    return fit;
}
