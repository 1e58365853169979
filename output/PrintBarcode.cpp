#include "PrintBarcode.h"

#include "BarcodePanelAccess.h"
#include "PrintJob.h"
#include "Prompts.h"
#include "barcode/Geometry.h"
#include "barcode/MonoBits.h"

namespace {

// 21.3 mm in inches, and 1/192: the barcode's 192 pixels of eight characters span 21.3 mm.
constexpr double kInchesPer21_3Mm = 0.8385826771653544;
constexpr double kOneIn192 = 0.005208333333333333;

} // namespace

PrintSize PrintDestinationSize(std::int32_t length, std::int32_t dpiX, std::int32_t dpiY) {
    const double widthFactor = (dpiX * kInchesPer21_3Mm) * kOneIn192;
    const auto height = static_cast<std::int32_t>(((dpiY * kInchesPer21_3Mm) * kOneIn192) * 100.0);
    const auto width = static_cast<std::int32_t>((kCellWidth * length) * widthFactor);
    return {width, height};
}

MonoImageInfo PrintImageInfo(std::int32_t length) {
    MonoImageInfo info;
    info.width = kCellWidth * length;
    info.height = kGlyphHeight;
    info.colors = {PaletteEntry{0, 0, 0, 0}, PaletteEntry{255, 255, 255, 0}};
    return info;
}

void PrintBarcode(BarcodePanelAccess& panel, Prompts& prompts, PrinterDevice& printer) {
    const auto fail = [&prompts](const char* text, MessageIcon icon = MessageIcon::None) {
        prompts.ShowMessage(text, kPrintCaption, icon);
    };

    // The printer is asked for first, also when there is nothing to print.
    const bool havePrinter = printer.QueryDefaultPrinter();
    const std::int32_t length = panel.SymbolLength();
    if (length == 0) {
        fail("No Data to Print!", MessageIcon::Warning);
        return;
    }
    if (!havePrinter) {
        fail("Default Printer Not Found.");
        return;
    }
    if (!printer.CanStretch()) {
        fail("Not Possible!!!");
        return;
    }
    if (printer.StartDoc(kPrintJobName) < 0) {
        fail("Printer Initalization Failed!");
        return;
    }
    PrintJob job(printer);
    if (printer.StartPage() < 0) {
        fail("Could not start printing - Possible Hardware Error.");
        return;
    }

    const MonoImageInfo info = PrintImageInfo(length);
    MonoBits bits;
    if (!bits.Allocate(length)) {
        fail("Insufficient Memory!", MessageIcon::Warning);
        return;
    }
    // The surface is taken before the repaint, which then draws onto it.
    const BarcodeSurface& surface = panel.PanelSurface();
    panel.Repaint();
    CaptureMonoBits(surface, bits);

    printer.SetBkModeTransparent();
    const std::int32_t dpiX = printer.DotsPerInchX();
    const std::int32_t dpiY = printer.DotsPerInchY();
    const PrintSize size = PrintDestinationSize(length, dpiX, dpiY);
    if (!printer.StretchImage(0, 0, size.width, size.height, info, bits.Bits())) {
        fail("Could Not Scale Printer Output!");
        return;
    }
    const bool pageEnded = printer.EndPage();
    if (!job.End() || !pageEnded) {
        fail("The printing system did not accept the job: nothing was printed.");
    }
}
