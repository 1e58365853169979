#pragma once

#include <memory>
#include <string>

#include "output/labels/LabelPage.h"

class CairoPdfDocument;
class CharacterForms;
class OutputFile;

// Writes pages laid in millimetres as a PDF document with cairo, page after page as they
// come: every page its paper, exactly its size; what each label holds in black, exact in
// millimetres, so that it stays sharp at any resolution: the bars filled vector
// rectangles, the text real text in its font, embedded as a subset. The rectangles of
// each character are in the document once, as a form that every label showing that
// character draws.
class VectorPdfSink final : public PageSink {
public:
    // The document goes to `file`, which must outlive the sink, titled `title`.
    VectorPdfSink(OutputFile& file, std::string title);
    ~VectorPdfSink();
    VectorPdfSink(const VectorPdfSink&) = delete;
    VectorPdfSink& operator=(const VectorPdfSink&) = delete;

    // Draws a page laid in millimetres. Throws EncodeError for a page laid in dots, and
    // what the file and cairo throw (EncodeError also when the font cannot be had).
    void Page(const LabelPage& page) override;

    // Writes the rest of the document, which needs a page. Throws what the file threw, or
    // EncodeError. A document not finished is dropped: nothing more of it reaches the file.
    void Finish();

private:
    OutputFile& m_file;
    std::string m_title;
    std::unique_ptr<CairoPdfDocument> m_document;
    std::unique_ptr<CharacterForms> m_forms;
};
