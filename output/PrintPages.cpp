#include "PrintPages.h"

#include <algorithm>

#include "PrintBarcode.h"
#include "PrintJob.h"
#include "Prompts.h"
#include "barcode/CCode39Symbol.h"
#include "barcode/ComposeMonoBits.h"
#include "barcode/MonoBits.h"

void PrintBarcodePages(const std::vector<CCode39Symbol>& symbols, Prompts& prompts,
                       PrinterDevice& printer, const std::string& notFound) {
    const auto fail = [&prompts](const std::string& text, MessageIcon icon = MessageIcon::None) {
        prompts.ShowMessage(text, kPrintCaption, icon);
    };

    const bool havePrinter = printer.QueryDefaultPrinter();
    if (symbols.empty() || std::ranges::any_of(symbols, [](const CCode39Symbol& symbol) {
            return symbol.Length() == 0;
        })) {
        fail("No Data to Print!", MessageIcon::Warning);
        return;
    }
    if (!havePrinter) {
        fail(notFound);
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
    for (const CCode39Symbol& symbol : symbols) {
        if (printer.StartPage() < 0) {
            fail("Could not start printing - Possible Hardware Error.");
            return;
        }
        MonoBits bits;
        if (!bits.Allocate(symbol.Length())) {
            fail("Insufficient Memory!", MessageIcon::Warning);
            return;
        }
        ComposeMonoBits(symbol, bits);
        printer.SetBkModeTransparent();
        const std::int32_t dpiX = printer.DotsPerInchX();
        const std::int32_t dpiY = printer.DotsPerInchY();
        const PrintSize size = PrintDestinationSize(symbol.Length(), dpiX, dpiY);
        if (!printer.StretchImage(0, 0, size.width, size.height, PrintImageInfo(symbol.Length()),
                                  bits.Bits())) {
            fail("Could Not Scale Printer Output!");
            return;
        }
        if (!printer.EndPage()) {
            fail("The printing system did not accept the job: nothing was printed.");
            return;
        }
    }
    if (!job.End()) {
        fail("The printing system did not accept the job: nothing was printed.");
    }
}
