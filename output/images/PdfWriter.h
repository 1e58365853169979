#pragma once

class OutputFile;
struct VectorBarcode;

// Writes the barcode as a PDF document: one page exactly its size, its quiet zones
// included, filled white, the bars as filled vector rectangles and its lines as text, the
// title the document's title. The real one draws through cairo (platform/cairo/CairoPdfWriter),
// which images/ does not link.
class PdfWriter {
public:
    virtual ~PdfWriter() = default;

    // Writes the whole document in one block. Throws EncodeError when the document could
    // not be made, before anything is written; a failing write passes to the caller.
    virtual void WritePdf(OutputFile& file, const VectorBarcode& barcode) = 0;

protected:
    PdfWriter() = default;
    PdfWriter(const PdfWriter&) = default;
    PdfWriter& operator=(const PdfWriter&) = default;
};
