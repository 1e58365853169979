#include "PrintPages.h"

#include <algorithm>
#include <cmath>

#include "PrintDrawing.h"
#include "barcode/CCode39Symbol.h"
#include "barcode/ComposeMonoBits.h"
#include "barcode/Geometry.h"
#include "barcode/MonoBits.h"
#include "barcode/StandardSymbol.h"
#include "output/images/OutputSize.h"
#include "output/images/StandardDrawing.h"
#include "output/images/Units.h"
#include "output/labels/LabelBarcodes.h"
#include "output/labels/LabelContent.h"
#include "output/labels/LabelPageLayout.h"

PrintSize WholeDotPrintSize(std::int32_t length, std::int32_t dpiX, std::int32_t dpiY) {
    return {kCellWidth * length * DotsForXdim(kPrintedMmPerPixel, dpiX),
            kGlyphHeight * DotsForXdim(kPrintedMmPerPixel, dpiY)};
}

bool PrintBarcodePages(const std::vector<CCode39Symbol>& symbols, PrinterDevice& printer,
                       const PrintFailureReport& report) {
    const bool anyEmpty = std::ranges::any_of(
        symbols, [](const CCode39Symbol& symbol) { return symbol.Length() == 0; });
    const auto drawPage = [&](std::size_t page) -> std::optional<PrintFailure> {
        const CCode39Symbol& symbol = symbols[page];
        MonoBits bits;
        if (!bits.Allocate(symbol.Length())) {
            return PrintFailure::NoMemory;
        }
        ComposeMonoBits(symbol, bits);
        printer.SetBkModeTransparent();
        const std::int32_t dpiX = printer.DotsPerInchX();
        const std::int32_t dpiY = printer.DotsPerInchY();
        const PrintSize size = WholeDotPrintSize(symbol.Length(), dpiX, dpiY);
        if (!printer.StretchImage(0, 0, size.width, size.height, PrintImageInfo(symbol.Length()),
                                  bits.Bits())) {
            return PrintFailure::NotScaled;
        }
        return std::nullopt;
    };
    return RunPrintJob(printer, anyEmpty ? 0 : symbols.size(), drawPage, report);
}

VectorBarcode StandardPrintDrawing(const StandardSymbol& symbol, const StandardLook& look,
                                   std::int32_t dpi) {
    const int narrow = DotsForXdim(kPrintedMmPerPixel, dpi);
    const ElementWidths widths = WholeElementWidths(narrow, look.ratio);
    const double barsWidth = StandardSymbolWidth(symbol.Characters().size(), widths);
    const double barHeight =
        std::max(1.0, std::round(StandardBarHeight(barsWidth, DotsToMm(1, dpi), look)));
    return DrawStandardSymbol(symbol.Characters(), look.text ? symbol.Text() : "", widths,
                              barHeight, 0);
}

bool PrintStandardPages(const std::vector<StandardSymbol>& symbols, const StandardLook& look,
                        PrinterDevice& printer, TextRasterizer* text,
                        const PrintFailureReport& report) {
    const auto drawPage = [&](std::size_t page) -> std::optional<PrintFailure> {
        const StandardSymbol& symbol = symbols[page];
        printer.SetBkModeTransparent();
        const VectorBarcode drawing = StandardPrintDrawing(symbol, look, printer.DotsPerInchX());
        return PrintDrawing(printer, drawing, {0, 0, drawing.width, drawing.height}, text);
    };
    return RunPrintJob(printer, symbols.size(), drawPage, report);
}

bool PrintLabelPages(PrinterDevice& printer, const LabelBarcodes& barcodes, const LabelPlan& plan,
                     const PrintFailureReport& report, TextRasterizer* text,
                     const LabelTexts* lines) {
    const auto drawPage = [&](std::size_t page) -> std::optional<PrintFailure> {
        printer.SetBkModeTransparent();
        for (const LabelContent& content : LayLabelPage(plan, barcodes, page, lines).labels) {
            if (const auto failure = PrintDrawing(printer, content, content.box, text)) {
                return failure;
            }
        }
        return std::nullopt;
    };
    return RunPrintJob(printer, plan.labels.SheetCount(), drawPage, report);
}
