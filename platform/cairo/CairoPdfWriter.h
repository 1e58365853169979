#pragma once

#include "output/images/PdfWriter.h"

// Writes the barcode's PDF with cairo: one page exactly the barcode's size, quiet zones
// included, filled white, the bars filled rectangles and the lines of text real text
// (its font embedded as a subset), in the bar colour.
class CairoPdfWriter final : public PdfWriter {
public:
    void WritePdf(OutputFile& file, const VectorBarcode& barcode) override;
};
