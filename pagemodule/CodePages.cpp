#include "CodePages.h"

#include <algorithm>
#include <cstdint>

#include "PrintReports.h"
#include "cli/Commands.h"
#include "output/commands/PrintPages.h"
#include "output/images/Units.h"
#include "platform/cairo/CairoText.h"
#include "platform/cups/CupsPrintJob.h"

CupsPrinter& RunPrinter::Of(const PageTargets& targets) {
    if (!m_printer) {
        m_printer.emplace(targets.printer, std::nullopt);
        if (m_printer->Find() && !m_printer->Note().empty() && !targets.quiet) {
            Complain("note: " + m_printer->Note());
        }
    }
    return *m_printer;
}

std::string PageRefusal(const BarcodeSymbol& symbol, const StandardLook& look,
                        CupsPrinter& printer) {
    const int dpi = printer.Dpi();
    double width = 0;
    double height = 0;
    if (const StandardSymbol* standard = symbol.Standard()) {
        const VectorBarcode drawing = StandardPrintDrawing(*standard, look, dpi);
        width = drawing.width;
        height = drawing.height;
    } else {
        const PrintSize size =
            WholeDotPrintSize(static_cast<std::int32_t>(symbol.CharacterCount()), dpi, dpi);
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
    CupsPrinter& printer = run.Of(targets);
    if (printer.Find()) {
        for (const BarcodeSymbol& symbol : symbols) {
            if (const std::string refusal = PageRefusal(symbol, look, printer); !refusal.empty()) {
                Complain(refusal);
                return kExitUsage;
            }
        }
    }
    // Each code's page at the printable area's corner; none when a code has no characters.
    const bool anyEmpty = std::ranges::any_of(
        symbols, [](const BarcodeSymbol& symbol) { return symbol.CharacterCount() == 0; });
    const auto page = [&](std::size_t index) {
        const BarcodeSymbol& symbol = symbols[index];
        const double width = printer.PageWidthMm();
        const double height = printer.PageHeightMm();
        return standard ? StandardCodePage(*symbol.Standard(), look, width, height, printer.Dpi())
                        : GlyphCodePage(*symbol.Glyphs(), width, height, printer.Dpi());
    };
    const bool printed =
        PrintPages(printer, anyEmpty ? 0 : symbols.size(), page, &text, ReportTo(printer, targets));
    if (!printed) {
        return PrintFailed(printer);
    }
    TellPrinted(printer, targets);
    return kExitSuccess;
}
