#include "QtPdfWriter.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRectF>
#include <QString>

#include <memory>
#include <string>

#include "PdfMediaBox.h"
#include "output/EncodeError.h"
#include "output/OutputFile.h"
#include "output/VectorBarcode.h"

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
// Device units of the PDF drawing per inch; the rectangles go into the file as decimal
// numbers, so this sets no limit on where they lie.
constexpr int kResolution = 1200;

// The smallest whole-point page that holds `mm` millimetres.
// Draws the bars on a page of whole points, its top-left corner the barcode's.
QByteArray DrawPage(const VectorBarcode& barcode, int pageWidth, int pageHeight) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(kResolution);
    writer.setPageSize(QPageSize(QSize(pageWidth, pageHeight), QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(QString::fromStdString(barcode.title));
    writer.setCreator(QStringLiteral("Orvane"));

    QPainter painter;
    if (!painter.begin(&writer)) {
        throw EncodeError("Qt could not start the PDF page");
    }
    const PaletteEntry bar = PaletteEntryOf(barcode.color);
    const QColor color(bar.red, bar.green, bar.blue);
    const double unitsPerPixel = barcode.pixelMm / 25.4 * kResolution;
    // White under the bars, so that the quiet zones stay light wherever the page is placed.
    painter.fillRect(QRectF(0, 0, barcode.width * unitsPerPixel, barcode.height * unitsPerPixel),
                     Qt::white);
    for (const BarRect& rect : barcode.bars) {
        painter.fillRect(QRectF(rect.x * unitsPerPixel, rect.y * unitsPerPixel,
                                rect.width * unitsPerPixel, rect.height * unitsPerPixel),
                         color);
    }
    if (!painter.end()) {
        throw EncodeError("Qt could not finish the PDF page");
    }
    return bytes;
}

} // namespace

void QtPdfWriter::WritePdf(OutputFile& file, const VectorBarcode& barcode) {
    const double width = barcode.WidthMm() * kPointsPerMm;
    const double height = barcode.HeightMm() * kPointsPerMm;
    const int pageHeight = WholePoints(barcode.HeightMm());
    const std::shared_ptr<Buffer> document =
        CutPdfPages(DrawPage(barcode, WholePoints(barcode.WidthMm()), pageHeight), width, height,
                    pageHeight, 1);
    file.Write(document->getBuffer(), document->getSize());
}
