#pragma once

#include <stddef.h>
#include <stdint.h>

// The entry points of the Qt module that make PDF documents, for orvane-cli, which links
// no Qt and loads the module with dlopen only when it writes a PDF. Plain C, as those of
// PrintEntry.h; the suffix is the version of this interface: a change to any signature,
// structure or meaning comes with new names.
extern "C" {

// One rectangle of bar-coloured pixels, y counted down from the top row.
struct orvane_bar_v1 {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

// A barcode as a vector drawing: a white page of width x height pixels, each pixel_mm
// millimetres square, with the bars on it in the BarColor numbered color.
struct orvane_pdf_page_v1 {
    int32_t width;
    int32_t height;
    double pixel_mm;
    int color;
    const char* title; // the document's title, NUL-terminated
    const struct orvane_bar_v1* bars;
    size_t bar_count;
};

// Makes the PDF document of the page: one page exactly its size. Returns the document, of
// *size bytes, to be given back to orvane_pdf_free_v1; or null, with the reason in `error`
// (NUL-terminated, cut to error_size bytes), when it could not be made.
unsigned char* orvane_pdf_document_v1(const struct orvane_pdf_page_v1* page, size_t* size,
                                      char* error, size_t error_size);

// Frees a document of orvane_pdf_document_v1.
void orvane_pdf_free_v1(unsigned char* document);
}
