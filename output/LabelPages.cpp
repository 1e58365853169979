#include "LabelPages.h"

#include <algorithm>

#include "PrintBarcode.h"
#include "PrintJob.h"
#include "PrinterDevice.h"
#include "barcode/CCode39Symbol.h"
#include "barcode/ComposeMonoBits.h"
#include "barcode/Geometry.h"
#include "barcode/MonoBits.h"

LabelPlan PlanLabels(const LabelProduct& product, const std::vector<CCode39Symbol>& symbols,
                     const LabelRequest& request, std::optional<int> dpi) {
    std::size_t longest = 1;
    for (const CCode39Symbol& symbol : symbols) {
        longest = std::max(longest, static_cast<std::size_t>(symbol.Length()));
    }
    LabelPlan plan;
    plan.quietZone = request.quietZone;
    plan.pages = PlaceCodes(product, symbols.size(), request.skip, request.copies);
    plan.fit =
        FitBarcode(product, LabelBarcodeModules(longest, request.quietZone), request.xdim, dpi);
    return plan;
}

BarcodeFit SymbolFit(const LabelPlan& plan, std::size_t characters) {
    BarcodeFit fit = plan.fit;
    fit.modules = LabelBarcodeModules(characters, plan.quietZone);
    fit.width = fit.modules.width * fit.xdim;
    fit.height = fit.modules.height * fit.xdim;
    return fit;
}

std::optional<std::string> PrintLabelPages(PrinterDevice& printer,
                                           const std::vector<CCode39Symbol>& symbols,
                                           const LabelPlan& plan) {
    if (!printer.CanStretch()) {
        return "the printer cannot scale images";
    }
    if (printer.StartDoc(kPrintJobName) < 0) {
        return "the printer could not start a job on pages of the labels' size";
    }
    PrintJob job(printer);
    for (const std::vector<PlacedLabel>& page : plan.pages) {
        if (printer.StartPage() < 0) {
            return "the printer could not start a page";
        }
        printer.SetBkModeTransparent();
        for (const PlacedLabel& label : page) {
            const CCode39Symbol& symbol = symbols[label.code];
            if (symbol.Length() == 0) {
                continue; // nothing to draw
            }
            MonoBits bits;
            if (!bits.Allocate(symbol.Length())) {
                return "Insufficient Memory!";
            }
            ComposeMonoBits(symbol, bits);
            const BarcodeFit fit = SymbolFit(plan, static_cast<std::size_t>(symbol.Length()));
            const DotRect rect = BarcodeDotRect(label.rect, fit);
            // The quiet zones stay as the label is: white.
            const long quiet = static_cast<long>(plan.quietZone) * fit.xdimDots;
            if (!printer.StretchImage(static_cast<std::int32_t>(rect.x + quiet),
                                      static_cast<std::int32_t>(rect.y),
                                      static_cast<std::int32_t>(rect.width - 2 * quiet),
                                      static_cast<std::int32_t>(rect.height),
                                      PrintImageInfo(symbol.Length()), bits.Bits())) {
                return "the printer could not draw a barcode";
            }
        }
        if (!printer.EndPage()) {
            return "the printing system did not accept a page: nothing was printed";
        }
    }
    if (!job.End()) {
        return "the printing system did not accept the job: nothing was printed";
    }
    return std::nullopt;
}
