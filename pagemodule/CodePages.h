#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/PageServices.h"
#include "platform/cups/CupsPrinter.h"

class TextRasterizer;

// The printer of a run's -p, asked for once: the pages are checked against it as the list
// is read, and printed on it at the end.
class RunPrinter {
public:
    // The printer the targets name; found, with its note said, or not found.
    CupsPrinter& Of(const PageTargets& targets);

private:
    std::optional<CupsPrinter> m_printer;
};

// Why the symbol's page would not print whole on `printer`, found: its barcode, as
// GlyphCodePage or StandardCodePage lays it on the printer's dots, wider or higher
// than the printable area of a page, which would cut it off. Empty when it fits.
std::string PageRefusal(const BarcodeSymbol& symbol, const StandardLook& look,
                        CupsPrinter& printer);

// Prints each symbol on a page of its own, as one job on the run's printer; the exit
// status.
int PrintCodePages(const std::vector<BarcodeSymbol>& symbols, const StandardLook& look,
                   const PageTargets& targets, TextRasterizer& text, RunPrinter& run);
