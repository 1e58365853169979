#include "WriteBmpFile.h"

#include <new>
#include <utility>

#include "StdoutFile.h"
#include "output/BarcodeBmp.h"
#include "output/FileError.h"

namespace {

template <class File, class... Arguments>
void WriteAndCommit(const CCode39Symbol& symbol, BarColor color, Arguments&&... arguments) {
    File file(std::forward<Arguments>(arguments)...);
    WriteBarcodeBmp(file, symbol, color);
    file.Commit();
}

} // namespace

std::optional<std::string> WriteBmpFile(const std::string& path, const CCode39Symbol& symbol,
                                        BarColor color, SyncToDisk sync) {
    try {
        if (path == "-") {
            WriteAndCommit<StdoutFile>(symbol, color);
        } else {
            WriteAndCommit<AtomicFile>(symbol, color, path, sync);
        }
    } catch (const FileError& error) {
        return "cannot write " + error.Path() + ": " + error.Reason();
    } catch (const std::bad_alloc&) {
        return "Insufficient Memory!";
    }
    return std::nullopt;
}
