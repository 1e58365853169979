#include "QtLabelPdf.h"

#include <QBuffer>
#include <QByteArray>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRectF>
#include <QString>

#include <new>

#include "PdfMediaBox.h"
#include "barcode/CCode39Symbol.h"
#include "barcode/ComposeMonoBits.h"
#include "barcode/MonoBits.h"
#include "output/EncodeError.h"
#include "output/LabelLength.h"
#include "output/OutputFile.h"
#include "output/VectorBarcode.h"

namespace {

// Device units of the drawing per inch; rectangles go into the file as decimal numbers.
constexpr int kResolution = 1200;
constexpr double kUnitsPerMm = kResolution / kMmPerInch;

// The bars of one barcode, its quiet zones left as the label is.
void DrawBarcode(QPainter& painter, const CCode39Symbol& symbol, const LabelRect& label,
                 const LabelPlan& plan) {
    MonoBits bits;
    if (!bits.Allocate(symbol.Length())) {
        throw std::bad_alloc();
    }
    ComposeMonoBits(symbol, bits);
    const BarcodeFit fit = SymbolFit(plan, static_cast<std::size_t>(symbol.Length()));
    const LabelRect where = BarcodeRect(label, fit);
    const double left = where.x + plan.quietZone * fit.xdim;
    for (const BarRect& bar : MergedBarRects(bits)) {
        painter.fillRect(QRectF((left + bar.x * fit.xdim) * kUnitsPerMm,
                                (where.y + bar.y * fit.xdim) * kUnitsPerMm,
                                bar.width * fit.xdim * kUnitsPerMm,
                                bar.height * fit.xdim * kUnitsPerMm),
                         Qt::black);
    }
}

QByteArray DrawPages(const std::vector<CCode39Symbol>& symbols, const LabelPlan& plan,
                     const std::string& title, int pageWidth, int pageHeight) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(kResolution);
    writer.setPageSize(QPageSize(QSize(pageWidth, pageHeight), QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(QString::fromStdString(title));
    writer.setCreator(QStringLiteral("Orvane"));

    QPainter painter;
    if (!painter.begin(&writer)) {
        throw EncodeError("Qt could not start the PDF document");
    }
    for (std::size_t page = 0; page < plan.pages.size(); ++page) {
        if (page > 0 && !writer.newPage()) {
            throw EncodeError("Qt could not start a PDF page");
        }
        for (const PlacedLabel& label : plan.pages[page]) {
            if (symbols[label.code].Length() > 0) {
                DrawBarcode(painter, symbols[label.code], label.rect, plan);
            }
        }
    }
    if (!painter.end()) {
        throw EncodeError("Qt could not finish the PDF document");
    }
    return bytes;
}

} // namespace

void WriteLabelPdf(OutputFile& file, const LabelProduct& product,
                   const std::vector<CCode39Symbol>& symbols, const LabelPlan& plan,
                   const std::string& title) {
    if (plan.pages.empty()) {
        throw EncodeError("there are no labels to write");
    }
    const int pageHeight = WholePoints(product.pageHeight);
    const std::shared_ptr<Buffer> document =
        CutPdfPages(DrawPages(symbols, plan, title, WholePoints(product.pageWidth), pageHeight),
                    product.pageWidth / kMmPerPoint, product.pageHeight / kMmPerPoint, pageHeight,
                    plan.pages.size());
    file.Write(document->getBuffer(), document->getSize());
}
