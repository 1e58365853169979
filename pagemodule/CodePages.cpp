#include "CodePages.h"

#include <cstdint>

#include "PrintReports.h"
#include "cli/Commands.h"
#include "output/commands/PrintPages.h"
#include "output/images/Units.h"
#include "platform/cairo/CairoText.h"

namespace {

// The symbols of one style as the print of pages takes them: the glyphs, or the standard
// symbols.
template <class Style>
std::vector<Style> SymbolsOf(const std::vector<BarcodeSymbol>& symbols,
                             const Style* (BarcodeSymbol::*style)() const) {
    std::vector<Style> of;
    of.reserve(symbols.size());
    for (const BarcodeSymbol& symbol : symbols) {
        of.push_back(*(symbol.*style)());
    }
    return of;
}

} // namespace

CupsPrinterDevice& RunPrinter::Of(const PageTargets& targets) {
    if (!m_printer) {
        m_printer.emplace(targets.printer, std::nullopt);
        if (m_printer->QueryDefaultPrinter() && !m_printer->Note().empty() && !targets.quiet) {
            Complain("note: " + m_printer->Note());
        }
    }
    return *m_printer;
}

std::string PageRefusal(const BarcodeSymbol& symbol, const StandardLook& look,
                        CupsPrinterDevice& printer) {
    const int dpi = printer.DotsPerInchX();
    double width = 0;
    double height = 0;
    if (const StandardSymbol* standard = symbol.Standard()) {
        const VectorBarcode drawing = StandardPrintDrawing(*standard, look, dpi);
        width = drawing.width;
        height = drawing.height;
    } else {
        const PrintSize size = WholeDotPrintSize(static_cast<std::int32_t>(symbol.CharacterCount()),
                                                 printer.DotsPerInchX(), printer.DotsPerInchY());
        width = size.width;
        height = size.height;
    }
    const std::string& code = symbol.Code();
    const auto mm = [&](double dots) { return FormatMm(DotsToMm(dots, dpi), 1) + " mm"; };
    const std::string at = " at " + std::to_string(dpi) + " dpi: ";
    const std::string page = " that a page of " + printer.QueueName() + " prints ";
    if (width > static_cast<double>(printer.PrintableWidthDots())) {
        return code + " is " + mm(width) + " wide" + at + "wider than the " +
               mm(static_cast<double>(printer.PrintableWidthDots())) + page + "across";
    }
    if (height > static_cast<double>(printer.PrintableHeightDots())) {
        return code + " is " + mm(height) + " high" + at + "higher than the " +
               mm(static_cast<double>(printer.PrintableHeightDots())) + page + "down";
    }
    return {};
}

int PrintCodePages(const std::vector<BarcodeSymbol>& symbols, const StandardLook& look,
                   const PageTargets& targets, TextRasterizer& text, RunPrinter& run) {
    const bool standard = !symbols.empty() && symbols.front().Standard() != nullptr;
    if (standard && look.text) {
        CheckTextFont(); // before anything is printed
    }
    CupsPrinterDevice& printer = run.Of(targets);
    if (printer.QueryDefaultPrinter()) {
        for (const BarcodeSymbol& symbol : symbols) {
            if (const std::string refusal = PageRefusal(symbol, look, printer); !refusal.empty()) {
                Complain(refusal);
                return kExitUsage;
            }
        }
    }
    const bool printed = standard
                             ? PrintStandardPages(SymbolsOf(symbols, &BarcodeSymbol::Standard),
                                                  look, printer, &text, ReportTo(printer, targets))
                             : PrintBarcodePages(SymbolsOf(symbols, &BarcodeSymbol::Glyphs),
                                                 printer, ReportTo(printer, targets));
    if (!printed) {
        return PrintFailed(printer);
    }
    TellPrinted(printer, targets);
    return kExitSuccess;
}
