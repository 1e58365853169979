// The narrow bar of a barcode on a label, its place, and the refusals when it cannot fit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "output/labels/LabelError.h"
#include "output/labels/LabelFit.h"
#include "output/labels/LabelMedia.h"
#include "output/labels/LabelSymbolFit.h"
#include "tests/support/KnownLabelProducts.h"

namespace {

using namespace known_labels;

// A barcode of 8 characters ("*123456*") with the labels' quiet zone: 8 x 24 + 2 x 10 = 212
// narrow bars wide, 100 high.
constexpr std::size_t kEight = 8;

// The glyphs of `characters` characters with `quietZone` narrow bars of white each side.
LabelSymbolSize Glyphs(std::size_t characters, int quietZone = kLabelQuietZone) {
    LabelSymbolSize symbol;
    symbol.characters = characters;
    symbol.quietZone = quietZone;
    return symbol;
}

struct FitCase {
    const char* name;
    std::function<LabelProduct()> product;
    std::size_t characters;
    int quietZone;
    std::optional<double> xdim;
    std::optional<int> dpi;
    double expectedXdim; // mm
    int expectedDots;    // 0 without a resolution
};

const FitCase kFits[] = {
    // Avery 5160: 66.675 x 25.4 mm less 2 x 1.5875 mm of margin leaves 63.5 x 22.225 mm;
    // the height limits: 22.225 / 100.
    {"Avery5160Widest", Avery5160, kEight, 10, {}, {}, 0.22225, 0},
    // 0.22225 mm is 1.78 dots at 203 dpi, 2.63 at 300, 5.25 at 600: rounded down.
    {"Avery5160At203Dpi", Avery5160, kEight, 10, {}, 203, 25.4 / 203, 1},
    {"Avery5160At300Dpi", Avery5160, kEight, 10, {}, 300, 2 * 25.4 / 300, 2},
    {"Avery5160At600Dpi", Avery5160, kEight, 10, {}, 600, 5 * 25.4 / 600, 5},
    {"Avery5160GivenXdim", Avery5160, kEight, 10, 0.2, {}, 0.2, 0},
    // 0.2 mm is 2.36 dots at 300 dpi: the nearest whole dots.
    {"Avery5160GivenXdimAt300Dpi", Avery5160, kEight, 10, 0.2, 300, 2 * 25.4 / 300, 2},
    // A given xdim of less than a dot still prints one dot.
    {"GivenXdimBelowOneDot", Avery5160, kEight, 10, 0.05, 203, 25.4 / 203, 1},
    // 20 characters: 500 narrow bars across 63.5 mm.
    {"Avery5160LongCode", Avery5160, 20, 10, {}, {}, 63.5 / 500, 0},
    {"Avery5160LongCodeNoQuietZone", Avery5160, 20, 0, {}, {}, 63.5 / 480, 0},
    // Round, 38.1 mm across less 2 x 1.5875 mm: the barcode's corners on a circle 34.925 mm
    // across, its diagonal hypot(212, 100) narrow bars.
    {"Avery3274_2Round", Avery3274_2, kEight, 10, {}, {}, 34.925 / std::hypot(212.0, 100.0), 0},
    // 50 x 25 mm less 2 x 1 mm: 48 / 212 across, 23 / 100 down.
    {"Media50x25mm",
     [] { return MediaLabelProduct("50x25mm"); },
     kEight,
     10,
     {},
     {},
     48.0 / 212,
     0},
    // Room for far more: at most 0.25 mm.
    {"LargeLabelTakesAtMostQuarterMm",
     [] { return MediaLabelProduct("100x60mm"); },
     kEight,
     10,
     {},
     {},
     0.25,
     0},
    // Dymo 11352, 25 x 54 mm without a margin: 25 / 212.
    {"Dymo11352Roll", Dymo11352, kEight, 10, {}, {}, 25.0 / 212, 0},
};

void PrintTo(const FitCase& c, std::ostream* out) { *out << c.name; }

class FitBarcodeTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitBarcodeTest, NarrowBar) {
    const FitCase& c = GetParam();
    const BarcodeModules modules = LabelBarcodeModules(c.characters, c.quietZone);
    const BarcodeFit fit =
        FitLabelSymbol(c.product(), Glyphs(c.characters, c.quietZone), c.xdim, c.dpi);
    EXPECT_EQ(fit.modules, modules);
    EXPECT_NEAR(fit.xdim, c.expectedXdim, 1e-12);
    EXPECT_EQ(fit.xdimDots, c.expectedDots);
    EXPECT_NEAR(fit.width, modules.width * c.expectedXdim, 1e-9);
    EXPECT_NEAR(fit.height, modules.height * c.expectedXdim, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Labels, FitBarcodeTest, ::testing::ValuesIn(kFits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LabelBarcodeModulesTest, CellsAndQuietZones) {
    EXPECT_EQ(LabelBarcodeModules(8), (BarcodeModules{212, 100}));
    EXPECT_EQ(LabelBarcodeModules(3, 0), (BarcodeModules{72, 100}));
    EXPECT_EQ(LabelBarcodeModules(1, 25), (BarcodeModules{74, 100}));
}

struct RefusalCase {
    const char* name;
    std::function<LabelProduct()> product;
    std::optional<double> xdim;
    std::optional<int> dpi;
    const char* message;
};

// Each with an 8-character barcode, 212 x 100 narrow bars.
const RefusalCase kRefusals[] = {
    // 212 x 0.3 + 2 x 1.5875 = 66.775 mm across, 100 x 0.3 + 3.175 = 33.175 mm down; the
    // largest 22.225 / 100 = 0.22225 mm, rounded down.
    {"GivenXdimTooWide",
     Avery5160,
     0.3,
     {},
     "the barcode (212 x 100 narrow bars) does not fit on Avery 5160 (66.68 x 25.4 mm, 1.59 mm "
     "margin): at xdim 0.3 mm it needs 66.78 x 33.18 mm; the largest xdim that fits is 0.222 mm"},
    // 0.2 mm at 203 dpi rounds to 2 dots, 0.2502 mm: 212 x 0.2502 + 3.175 = 56.227 by
    // 100 x 0.2502 + 3.175 = 28.2 mm. 1 dot (0.125 mm) fits.
    {"GivenXdimTooWideInDots", Avery5160, 0.2, 203,
     "the barcode (212 x 100 narrow bars) does not fit on Avery 5160 (66.68 x 25.4 mm, 1.59 mm "
     "margin): at xdim 0.25 mm (2 dots at 203 dpi) it needs 56.23 x 28.2 mm; the largest xdim "
     "that fits is 0.125 mm (1 dot at 203 dpi)"},
    // 13 - 2 = 11 mm across for 212 narrow bars: 0.0519 mm, less than a dot of 0.125 mm; at
    // one dot 212 x 0.12512 + 2 = 28.526 by 100 x 0.12512 + 2 = 14.512 mm.
    {"LessThanOneDot",
     [] { return MediaLabelProduct("13x25mm"); },
     {},
     203,
     "the barcode (212 x 100 narrow bars) does not fit on 13x25mm (13 x 25 mm, 1 mm margin): at "
     "xdim 0.125 mm (1 dot at 203 dpi) it needs 28.53 x 14.51 mm; the largest xdim that fits is "
     "0.051 mm, less than one dot at 203 dpi"},
    // Round: hypot(212, 100) x 0.2 + 3.175 = 50.055 mm across, more than 38.1 mm; the
    // largest 34.925 / hypot(212, 100) = 0.149 mm.
    {"RoundGivenXdimTooWide",
     Avery3274_2,
     0.2,
     {},
     "the barcode (212 x 100 narrow bars) does not fit on Avery 3274.2 (round, 38.1 mm across, "
     "1.59 mm margin): at xdim 0.2 mm it needs a round label 50.06 mm across; the largest xdim "
     "that fits is 0.148 mm"},
    {"MarginLeavesNoRoom",
     [] { return MediaLabelProduct("2x2mm"); },
     {},
     {},
     "the barcode (212 x 100 narrow bars) does not fit on 2x2mm (2 x 2 mm, 1 mm margin): its "
     "margin leaves no room"},
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class FitRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(FitRefusalTest, NamesTheSizesAndTheLargestXdim) {
    const RefusalCase& c = GetParam();
    try {
        FitLabelSymbol(c.product(), Glyphs(kEight), c.xdim, c.dpi);
        FAIL() << "the barcode was fitted";
    } catch (const LabelError& error) {
        EXPECT_EQ(std::string(error.what()), c.message);
    }
}

INSTANTIATE_TEST_SUITE_P(Labels, FitRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// The largest xdim a refusal names is one that fits, in whole dots where there is a
// resolution.
TEST(FitRefusalTest, TheLargestXdimNamedFits) {
    const std::string lead = "the largest xdim that fits is ";
    std::size_t tried = 0;
    for (const RefusalCase& c : kRefusals) {
        std::string message;
        try {
            FitLabelSymbol(c.product(), Glyphs(kEight), c.xdim, c.dpi);
        } catch (const LabelError& error) {
            message = error.what();
        }
        const auto at = message.find(lead);
        if (at == std::string::npos || message.find("less than one dot") != std::string::npos) {
            continue; // no xdim fits
        }
        const double named = std::stod(message.substr(at + lead.size()));
        EXPECT_NO_THROW(FitLabelSymbol(c.product(), Glyphs(kEight), named, c.dpi)) << c.name;
        ++tried;
    }
    EXPECT_EQ(tried, 3u);
}

// A narrow bar that fills the label's margin exactly is taken, as typed (Avery 5160's
// 22.225 mm of height for 100 narrow bars) and as computed; a thousandth more is not.
TEST(FitBarcodeTest, AnXdimThatFitsExactlyIsTaken) {
    const LabelSymbolSize eight = Glyphs(kEight);
    EXPECT_DOUBLE_EQ(FitLabelSymbol(Avery5160(), eight, 0.22225).xdim, 0.22225);
    EXPECT_THROW(FitLabelSymbol(Avery5160(), eight, 0.22225 * 1.001), LabelError);
    for (const LabelProduct& product :
         {Avery5160(), Avery3274_2(), Dymo11352(), MediaLabelProduct("50x25mm")}) {
        const double largest = LargestLabelXdim(product, eight);
        EXPECT_NO_THROW(FitLabelSymbol(product, eight, largest)) << product.Name();
        EXPECT_THROW(FitLabelSymbol(product, eight, largest * 1.001), LabelError) << product.Name();
    }
}

TEST(FitBarcodeTest, RefusesMeaninglessRequests) {
    EXPECT_THROW(FitLabelSymbol(Avery5160(), Glyphs(0, 0)), LabelError);
    EXPECT_THROW(FitLabelSymbol(Avery5160(), Glyphs(8), 0.0), LabelError);
    EXPECT_THROW(FitLabelSymbol(Avery5160(), Glyphs(8), -0.1), LabelError);
    EXPECT_THROW(FitLabelSymbol(Avery5160(), Glyphs(8), {}, 0), LabelError);
    // A bar far wider than the page is refused, not counted in dots that overflow.
    EXPECT_THROW(FitLabelSymbol(Avery5160(), Glyphs(8), 1e300, 600), LabelError);
}

// Avery 5160's first label: 3.96875, 12.7 mm; 66.675 x 25.4 mm.
const LabelRect kFirst5160{In(0.15625), In(0.5), In(2.625), In(1)};

TEST(BarcodeRectTest, CentredOnTheLabel) {
    for (const auto& product : {Avery5160(), Avery3274_2(), Dymo11352()}) {
        const BarcodeFit fit = FitLabelSymbol(product, Glyphs(kEight));
        const LabelRect label{10, 20, product.labelWidth, product.labelHeight};
        const LabelRect barcode = BarcodeRect(label, fit);
        EXPECT_DOUBLE_EQ(barcode.x + barcode.width / 2, 10 + product.labelWidth / 2);
        EXPECT_DOUBLE_EQ(barcode.y + barcode.height / 2, 20 + product.labelHeight / 2);
        EXPECT_DOUBLE_EQ(barcode.width, fit.width);
        EXPECT_DOUBLE_EQ(barcode.height, fit.height);
    }
}

TEST(BarcodeRectTest, InPrinterDots) {
    // 300 dpi, 2 dots a narrow bar: 424 x 200 dots (35.899 x 16.933 mm). Its left edge at
    // 3.96875 + (66.675 - 35.899) / 2 = 19.357 mm = 228.6 dots, its top at
    // 12.7 + (25.4 - 16.933) / 2 = 16.933 mm = 200 dots.
    const BarcodeFit fit = FitLabelSymbol(Avery5160(), Glyphs(kEight), {}, 300);
    EXPECT_EQ(BarcodeDotRect(kFirst5160, fit), (DotRect{229, 200, 424, 200}));
}

} // namespace
