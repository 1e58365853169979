#pragma once

#include <optional>
#include <string>

#include "output/BarcodeImageFile.h"
#include "platform/AtomicFile.h"

class CCode39Symbol;
class PdfWriter;
struct CliOptions;

// The format, colour and size of a code's file as the command line asks, titled with the
// code (SVG and PDF).
ImageOptions ImageOptionsFor(const CliOptions& options, const std::string& code);

// Writes the image file of a non-empty symbol to path ("-": standard output) in the
// options' format and size, whole or not at all, flushed to disk when sync says so; a PDF
// through `pdf`. When that fails, the message that says why.
std::optional<std::string> WriteImageFile(const std::string& path, const CCode39Symbol& symbol,
                                          const ImageOptions& options, PdfWriter& pdf,
                                          SyncToDisk sync);
