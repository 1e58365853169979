#pragma once

#include "output/PdfWriter.h"

// Writes the barcode's PDF through Qt's QPdfWriter: one page, the bars filled rectangles
// in the bar colour on a white rectangle of the whole page. Qt gives a page only whole points
// (1/72 inch), so the page is drawn on one rounded up and then cut to the barcode's exact
// size, with libqpdf, which sets the page's MediaBox.
// Needs no QGuiApplication.
class QtPdfWriter final : public PdfWriter {
public:
    void WritePdf(OutputFile& file, const VectorBarcode& barcode) override;
};
