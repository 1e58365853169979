#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "barcode/BarcodeSymbol.h"
#include "output/images/StandardDrawing.h"
#include "output/labels/LabelJob.h"

class PdfWriter;
class TextRasterizer;

// Where a run's pages go, and how much it says: the PDF file and the printer.
struct PageTargets {
    std::string output;  // the PDF file of labels ("-": standard output); empty: none
    bool print = false;  // print the pages
    std::string printer; // the queue; empty: the default printer
    bool quiet = false;  // no note on standard error
};

// Whether text can be set in a font family, and why not.
struct FontStatus {
    bool missing = false; // no family of that name is installed
    std::string problem;  // why text cannot be set in it; empty when it can
};

// What orvane-cli does through cairo, CUPS and libxml2: PDF files, printing, labels and the
// list of label products. It lives in a module of its own, loaded only when one of these is
// needed (PagesModule), so that a run that writes BMP, PNG or SVG files loads none of those
// libraries. The module is built with the program, from the same sources, so the two share
// these C++ types; the entry point's name and the version it checks keep a module of
// another build from being used.
class PageServices {
public:
    // Prints each symbol on a page of its own (-p) on the targets' printer, as one job, the
    // standard symbol in `look`. Its messages go to standard error; returns the exit status.
    virtual int PrintCodes(const std::vector<BarcodeSymbol>& symbols, const StandardLook& look,
                           const PageTargets& targets) = 0;

    // Why the page of a symbol would not print whole on the targets' printer (-p): its
    // barcode wider or higher than what a page prints across or down, the two said in
    // millimetres. Empty when it fits, or when the printer cannot be found (printing then
    // says so). The printer is asked for once a run, and printed on.
    virtual std::string PrintRefusal(const BarcodeSymbol& symbol, const StandardLook& look,
                                     const PageTargets& targets) = 0;

    // Lays out the job's labels, written to the targets' PDF file and/or printed: the one
    // call of a run of labels. Its messages go to standard error (a line cut to fit its
    // label, as a note naming its list line); returns the exit status.
    virtual int Labels(const LabelJob& job, const PageTargets& targets) = 0;

    // Whether text can be set in the font family (empty: DejaVu Sans).
    virtual FontStatus CheckFont(const std::string& family) = 0;

    // The first character of UTF-8 `text` that the family has no glyph for; none when it
    // has them all, or cannot be had.
    virtual std::optional<char32_t> MissingCharacter(const std::string& family,
                                                     std::string_view text) = 0;

    // Lists the label products that contain `word` (--list-templates), of `templateFile`
    // when given, else of the installed catalogue.
    virtual int ListTemplates(const std::string& word, const std::string& templateFile) = 0;

    // Writes barcodes' PDF files.
    virtual PdfWriter& Pdf() = 0;

    // Sets the standard symbol's text into BMP and PNG images; safe on several threads.
    virtual TextRasterizer& Text() = 0;

protected:
    PageServices() = default;
    ~PageServices() = default;
    PageServices(const PageServices&) = default;
    PageServices& operator=(const PageServices&) = default;
};

// The module's entry point: its services, or null when `version` is not the version it was
// built for.
extern "C" PageServices* orvane_cli_pages_v8(const char* version);
