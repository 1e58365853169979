#pragma once

#include <cairo.h>

#include <exception>
#include <string>

class OutputFile;

// Throws what a cairo failure means: std::bad_alloc when out of memory, else EncodeError.
[[noreturn]] void ThrowCairoFailure(cairo_status_t status);

// A PDF document that cairo writes into an OutputFile as it makes it, page after page, so
// that a document of any length holds one page at a time in memory. Every page has its
// own size in points, exact; the document has a title and "Orvane" as its creator.
//
// cairo's write callback may not throw: a failure of the file is kept, cairo is told to
// stop writing, and the failure is thrown again by EndPage or Finish.
class CairoPdfDocument {
public:
    // The first page is `widthPt` x `heightPt` points. Throws EncodeError when cairo
    // cannot make the document.
    CairoPdfDocument(OutputFile& file, double widthPt, double heightPt, const std::string& title);
    // A document not finished is dropped: nothing more of it reaches the file.
    ~CairoPdfDocument();
    CairoPdfDocument(const CairoPdfDocument&) = delete;
    CairoPdfDocument& operator=(const CairoPdfDocument&) = delete;

    // Draws the current page, in points from its top-left corner.
    cairo_t* Page() { return m_cairo; }

    // Makes the current page `widthPt` x `heightPt`, before anything is drawn on it.
    void SetPageSize(double widthPt, double heightPt);

    // Ends the current page; the next one, if any, is the same size unless SetPageSize
    // says otherwise. Throws what the file threw, or EncodeError.
    void EndPage();

    // Writes the rest of the document. Throws what the file threw, or EncodeError.
    void Finish();

private:
    static cairo_status_t WriteToFile(void* document, const unsigned char* data,
                                      unsigned int length);
    void ThrowIfFailed();

    OutputFile& m_file;
    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_cairo = nullptr;
    std::exception_ptr m_failure; // what the file threw
    bool m_dropped = false;       // writes are dropped from now on
};
