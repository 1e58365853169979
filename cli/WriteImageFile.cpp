#include "WriteImageFile.h"

#include <new>
#include <utility>

#include "CliOptions.h"
#include "StdoutFile.h"
#include "barcode/Geometry.h"
#include "output/files/FileError.h"
#include "output/images/BarcodeImageFile.h"
#include "output/images/EncodeError.h"

namespace {

// Runs a step of writing path's file; the message that says why it failed, if it did.
template <class Step> std::optional<std::string> Attempt(const std::string& path, Step&& step) {
    try {
        step();
    } catch (const FileError& error) {
        return "cannot write " + error.Path() + ": " + error.Reason();
    } catch (const EncodeError& error) {
        return "cannot make " + (path == "-" ? std::string("the image") : path) + ": " +
               error.what();
    } catch (const std::bad_alloc&) {
        return "Insufficient Memory!";
    }
    return std::nullopt;
}

// Writes the symbol's image in the file, whichever symbol it is.
void WriteSymbol(OutputFile& file, const BarcodeSymbol& symbol, const ImageOptions& options,
                 FileHelpers helpers) {
    if (const CCode39Symbol* glyphs = symbol.Glyphs()) {
        WriteBarcodeImage(file, *glyphs, options, &helpers.pdf);
    } else {
        WriteBarcodeImage(file, *symbol.Standard(), options, &helpers.pdf, &helpers.text);
    }
}

template <class File, class... Arguments>
void WriteAndCommit(const BarcodeSymbol& symbol, const ImageOptions& options, FileHelpers helpers,
                    Arguments&&... arguments) {
    File file(std::forward<Arguments>(arguments)...);
    WriteSymbol(file, symbol, options, helpers);
    file.Commit();
}

} // namespace

ImageOptions ImageOptionsFor(const CliOptions& options, const std::string& code) {
    return {options.format, options.color, options.size, code, options.look};
}

std::string PageRefusalFor(const CliOptions& options, const BarcodeSymbol& symbol) {
    if (const StandardSymbol* standard = symbol.Standard()) {
        return StandardSizeRefusal(*standard, ImageOptionsFor(options, symbol.Code()));
    }
    const auto characters = static_cast<int>(symbol.CharacterCount());
    return PageSizeRefusal(options.format, options.size, characters * kCellWidth);
}

std::optional<std::string> WriteImageFile(const std::string& path, const BarcodeSymbol& symbol,
                                          const ImageOptions& options, FileHelpers helpers,
                                          SyncToDisk sync) {
    return Attempt(path, [&] {
        if (path == "-") {
            WriteAndCommit<StdoutFile>(symbol, options, helpers);
        } else {
            WriteAndCommit<AtomicFile>(symbol, options, helpers, path, sync);
        }
    });
}

void PreparedImageFile::Prepare(const std::string& path, const BarcodeSymbol& symbol,
                                const ImageOptions& options, FileHelpers helpers, SyncToDisk sync) {
    m_path = path;
    m_file.reset();
    m_failure = Attempt(path, [&] {
        AtomicFile& file = m_file.emplace(path, sync);
        WriteSymbol(file, symbol, options, helpers);
        file.Stage();
    });
}

std::optional<std::string> PreparedImageFile::Store() {
    if (m_failure) {
        return m_failure;
    }
    return Attempt(m_path, [&] { m_file->Commit(); });
}
