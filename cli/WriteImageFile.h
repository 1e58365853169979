#pragma once

#include <optional>
#include <string>

#include "barcode/BarcodeSymbol.h"
#include "output/images/BarcodeImageFile.h"
#include "platform/files/AtomicFile.h"

class PdfWriter;
class TextRasterizer;
struct CliOptions;

// The format, colour, size and look of a code's file as the command line asks, titled with
// the code (SVG and PDF).
ImageOptions ImageOptionsFor(const CliOptions& options, const std::string& code);

// What files need beyond output/images/: PDF documents, and text set into images.
struct FileHelpers {
    PdfWriter& pdf;
    TextRasterizer& text;
};

// Why the file of a symbol cannot be made at the size the command line asks (a page too
// long for its format, an image larger than can be made); empty when it can.
std::string PageRefusalFor(const CliOptions& options, const BarcodeSymbol& symbol);

// Writes the image file of a non-empty symbol to path ("-": standard output) in the
// options' format and size, whole or not at all, flushed to disk when sync says so. When
// that fails, the message that says why.
std::optional<std::string> WriteImageFile(const std::string& path, const BarcodeSymbol& symbol,
                                          const ImageOptions& options, FileHelpers helpers,
                                          SyncToDisk sync);

// The same in two steps, for a batch: Prepare makes the file ahead, on any thread, as far
// as no one can see it (its bytes, and a new file's data on disk without a name: see
// AtomicFile::Stage); Store then gives it its name, in list order. The messages are
// WriteImageFile's, told by Store.
class PreparedImageFile {
public:
    // Makes the image file of a non-empty symbol for path (not "-"). Never throws: a
    // failure is kept for Store to tell.
    void Prepare(const std::string& path, const BarcodeSymbol& symbol, const ImageOptions& options,
                 FileHelpers helpers, SyncToDisk sync);

    // Stores the prepared file at its path; when that fails, or preparing it failed, the
    // message that says why.
    std::optional<std::string> Store();

private:
    std::string m_path;
    std::optional<AtomicFile> m_file;
    std::optional<std::string> m_failure;
};
