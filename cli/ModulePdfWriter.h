#pragma once

#include "output/PdfWriter.h"

class QtModule;

// The PDF writer of the Qt module (platform/QtPdfWriter), reached through its C entry
// points, the module loaded with the first PDF: a run without PDF loads no Qt.
class ModulePdfWriter final : public PdfWriter {
public:
    explicit ModulePdfWriter(QtModule& module) : m_module(module) {}

    // Throws EncodeError when the module cannot be loaded or cannot make the document,
    // before anything is written.
    void WritePdf(OutputFile& file, const VectorBarcode& barcode) override;

private:
    QtModule& m_module;
};
