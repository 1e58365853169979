/*
 * Streams a PDF from cairo into an OutputFile and turns failures on either side into exceptions.
 * Cairo gets WriteToFile with the object's address as context, so the surface must not outlive the
 * object. The callback stores an exception, and ThrowIfFailed raises it once cairo has returned.
 * Draw on Page, call EndPage between pages and Finish last.
 */
#include "CairoPdfDocument.h"

#include <cairo-pdf.h>

#include <new>

#include "output/files/OutputFile.h"
#include "output/images/EncodeError.h"

void ThrowCairoFailure(cairo_status_t status) {
    if (status == CAIRO_STATUS_NO_MEMORY) {
        throw std::bad_alloc();
    }
    throw EncodeError(std::string("cairo cannot make the PDF: ") + cairo_status_to_string(status));
}

CairoPdfDocument::CairoPdfDocument(OutputFile& file, double widthPt, double heightPt,
                                   const std::string& title)
    : m_file(file) {
    m_surface = cairo_pdf_surface_create_for_stream(&WriteToFile, this, widthPt, heightPt);
    // A constructor that throws gets no destructor call, so both checks here release what exists
    // by then.
    if (const cairo_status_t status = cairo_surface_status(m_surface)) {
        cairo_surface_destroy(m_surface);
        ThrowCairoFailure(status);
    }
    cairo_pdf_surface_set_metadata(m_surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(m_surface, CAIRO_PDF_METADATA_CREATOR, "Orvane");
    m_cairo = cairo_create(m_surface);
    if (const cairo_status_t status = cairo_status(m_cairo)) {
        cairo_destroy(m_cairo);
        cairo_surface_destroy(m_surface);
        ThrowCairoFailure(status);
    }
}

CairoPdfDocument::~CairoPdfDocument() {
    // Destroying an unfinished surface would write the rest of the document.
    m_dropped = true;
    cairo_destroy(m_cairo);
    cairo_surface_destroy(m_surface);
}

cairo_status_t CairoPdfDocument::WriteToFile(void* document, const unsigned char* data,
                                             unsigned int length) {
    auto& self = *static_cast<CairoPdfDocument*>(document);
    // Once a write has failed, later chunks are refused, so the file gets no data after a gap.
    if (self.m_dropped || self.m_failure) {
        return CAIRO_STATUS_WRITE_ERROR;
    }
    try {
        self.m_file.Write(data, length);
    } catch (...) {
        self.m_failure = std::current_exception();
        return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
}

void CairoPdfDocument::ThrowIfFailed() {
    // The file's own exception goes first: cairo knows it only as CAIRO_STATUS_WRITE_ERROR, which
    // would surface as an EncodeError.
    if (m_failure) {
        std::rethrow_exception(m_failure);
    }
    if (const cairo_status_t status = cairo_status(m_cairo)) {
        ThrowCairoFailure(status);
    }
    if (const cairo_status_t status = cairo_surface_status(m_surface)) {
        ThrowCairoFailure(status);
    }
}

void CairoPdfDocument::SetPageSize(double widthPt, double heightPt) {
    cairo_pdf_surface_set_size(m_surface, widthPt, heightPt);
}

void CairoPdfDocument::EndPage() {
    cairo_show_page(m_cairo);
    ThrowIfFailed();
}

void CairoPdfDocument::Finish() {
    // Cairo writes out what it still holds here, so the check has to follow.
    cairo_surface_finish(m_surface);
    ThrowIfFailed();
}
