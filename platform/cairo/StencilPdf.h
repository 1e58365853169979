#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class OutputFile;

// A PDF document of stencil images only, written into an OutputFile page after page as it
// is made: what a page laid in a printer's dots is. Each stencil (an image mask, painted
// black) is written once, compressed, and painted by any page any number of times; a page
// holds only the list of where its stencils go, so that a document of any length keeps
// about nothing of its pages in memory. The document has a title and "Orvane" as its
// creator. cairo stays what draws vectors and text: this is the one kind of page it is
// slowest at, a small image painted many thousand times.
class StencilPdf {
public:
    // Starts the document. Throws what the file throws.
    StencilPdf(OutputFile& file, const std::string& title);
    ~StencilPdf();
    StencilPdf(const StencilPdf&) = delete;
    StencilPdf& operator=(const StencilPdf&) = delete;

    // Starts a page of `widthPt` x `heightPt` points.
    void StartPage(double widthPt, double heightPt);

    // Writes a stencil of width x height pixels: rows from the top, the leftmost pixel in
    // the top bit of a row's first byte, 1 inked, each row `stride` bytes. Its number, for
    // Paint. Throws what the file throws, and std::bad_alloc.
    std::size_t Stencil(const std::uint8_t* rows, long width, long height, std::size_t stride);

    // Paints the stencil on the page, its pixels stretched over the rectangle of `width` x
    // `height` points whose top-left corner is (x, y) points from the page's top-left
    // corner.
    void Paint(std::size_t stencil, double x, double y, double width, double height);

    // Ends the page. Throws what the file throws.
    void EndPage();

    // Writes the rest of the document; a document not finished is unfinished in the file.
    // Throws what the file throws.
    void Finish();

private:
    struct Deflater;
    std::size_t NewObject();
    void StartObject(std::size_t object);
    void Write(const std::string& text);
    void WriteStream(const std::string& dictionary, const std::uint8_t* data, std::size_t size);

    OutputFile& m_file;
    std::unique_ptr<Deflater> m_deflater;
    std::size_t m_written = 0;           // bytes so far
    std::vector<std::size_t> m_offsets;  // of each object, from object 1
    std::vector<std::size_t> m_pages;    // the page objects
    std::vector<std::size_t> m_stencils; // the image object of each stencil
    std::size_t m_info = 0;
    double m_pageHeight = 0;
    double m_pageWidth = 0;
    std::string m_content;               // the page's content
    std::vector<std::size_t> m_pageUses; // the stencils the page paints, in order of use
    // The same as a set, for finding them: kept for the page alone, so that a run's memory
    // does not grow with its stencils.
    std::unordered_set<std::size_t> m_usedOnPage;
};
