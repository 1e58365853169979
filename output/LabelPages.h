#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "LabelFit.h"
#include "LabelProduct.h"
#include "LabelSheet.h"

class CCode39Symbol;
class PrinterDevice;

// What the user asks of a run of labels.
struct LabelRequest {
    std::size_t skip = 0;            // labels of the first sheet already used
    std::size_t copies = 1;          // labels per code
    std::optional<double> xdim;      // the narrow bar (mm); chosen to fit when not given
    int quietZone = kLabelQuietZone; // narrow bars of white left and right of each barcode
};

// The pages of a run of labels: one narrow bar for every barcode, the one with which the
// longest symbol fits its label, and which symbol goes on which label of which page.
struct LabelPlan {
    BarcodeFit fit; // of the longest symbol
    int quietZone = kLabelQuietZone;
    std::vector<std::vector<PlacedLabel>> pages; // PlacedLabel::code: index of the symbol
};

// Plans the symbols' labels on the product, fitted in whole dots of a printer of `dpi`
// when given. A LabelError, before anything is made, when a barcode does not fit or the
// request cannot be met (`skip` beyond the sheet, no copies).
LabelPlan PlanLabels(const LabelProduct& product, const std::vector<CCode39Symbol>& symbols,
                     const LabelRequest& request, std::optional<int> dpi = std::nullopt);

// The fit of a symbol of `characters` characters at the plan's narrow bar.
BarcodeFit SymbolFit(const LabelPlan& plan, std::size_t characters);

// Prints the planned pages as one job named kPrintJobName on a printer already found
// (PrinterDevice::QueryDefaultPrinter), each barcode black on white, centred on its label
// in whole dots of the plan's resolution. Why not, when the job was not printed.
std::optional<std::string> PrintLabelPages(PrinterDevice& printer,
                                           const std::vector<CCode39Symbol>& symbols,
                                           const LabelPlan& plan);
