#include "WriteImageFile.h"

#include <new>
#include <utility>

#include "CliOptions.h"
#include "StdoutFile.h"
#include "output/BarcodeImageFile.h"
#include "output/EncodeError.h"
#include "output/FileError.h"

namespace {

template <class File, class... Arguments>
void WriteAndCommit(const CCode39Symbol& symbol, const ImageOptions& options, PdfWriter& pdf,
                    Arguments&&... arguments) {
    File file(std::forward<Arguments>(arguments)...);
    WriteBarcodeImage(file, symbol, options, &pdf);
    file.Commit();
}

} // namespace

ImageOptions ImageOptionsFor(const CliOptions& options, const std::string& code) {
    return {options.format, options.color, options.size, code};
}

std::optional<std::string> WriteImageFile(const std::string& path, const CCode39Symbol& symbol,
                                          const ImageOptions& options, PdfWriter& pdf,
                                          SyncToDisk sync) {
    try {
        if (path == "-") {
            WriteAndCommit<StdoutFile>(symbol, options, pdf);
        } else {
            WriteAndCommit<AtomicFile>(symbol, options, pdf, path, sync);
        }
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
