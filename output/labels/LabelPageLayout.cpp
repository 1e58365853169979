#include "LabelPageLayout.h"

#include <utility>

#include "LabelBarcodes.h"
#include "LabelContent.h"

LabelPage LayLabelPage(const LabelPlan& plan, const LabelBarcodes& barcodes, std::size_t sheet,
                       const LabelTexts* lines) {
    LabelPage page;
    page.index = sheet;
    page.widthMm = plan.pageWidth;
    page.heightMm = plan.pageHeight;
    page.dpi = plan.fit.dpi;
    for (const PlacedLabel& label : plan.labels.Sheet(sheet)) {
        LabelContent content = LayLabel(plan, barcodes.Symbol(label.code), label, lines);
        if (!content.Empty()) {
            page.labels.push_back(std::move(content));
        }
    }
    return page;
}

void LayLabelPages(const LabelPlan& plan, const LabelBarcodes& barcodes, PageSink& sink,
                   const LabelTexts* lines) {
    for (std::size_t sheet = 0; sheet < plan.labels.SheetCount(); ++sheet) {
        sink.Page(LayLabelPage(plan, barcodes, sheet, lines));
    }
}
