#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "BatchProgress.h"
#include "CodeCheck.h"
#include "Commands.h"
#include "ListReader.h"
#include "PrintModule.h"
#include "WriteBmpFile.h"
#include "barcode/CCode39Symbol.h"
#include "barcode/Geometry.h"

namespace {

bool IsBlank(const std::string& line) {
    return line.find_first_not_of(" \t\v\f") == std::string::npos;
}

std::string ReadError(const std::string& listName, int error) {
    return "cannot read " + listName + ": " + std::generic_category().message(error);
}

// The list's descriptor, open for reading, closed with the object unless it is standard input.
class ListFile {
public:
    explicit ListFile(const std::string& list)
        : m_fd(list == "-" ? STDIN_FILENO : ::open(list.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~ListFile() {
        if (m_fd > STDIN_FILENO) {
            ::close(m_fd);
        }
    }
    ListFile(const ListFile&) = delete;
    ListFile& operator=(const ListFile&) = delete;

    int Fd() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

int WriteBatch(const CliOptions& options, PrintModule& printing) {
    const bool fromStdin = options.list == "-";
    const std::string listName = fromStdin ? "(standard input)" : options.list;
    // A list that cannot be read (a folder, a closed standard input) is refused before
    // anything is made.
    const ListFile listFile(options.list);
    struct stat listStatus {};
    if (listFile.Fd() < 0 || ::fstat(listFile.Fd(), &listStatus) != 0) {
        Complain(ReadError(listName, errno));
        return kExitFailure;
    }
    if (S_ISDIR(listStatus.st_mode)) {
        Complain(ReadError(listName, EISDIR));
        return kExitFailure;
    }

    std::error_code ec;
    std::filesystem::create_directories(options.directory, ec);
    if (ec) {
        Complain("cannot create folder " + options.directory + ": " + ec.message());
        return kExitFailure;
    }
    const std::string folder =
        options.directory.ends_with('/') ? options.directory : options.directory + "/";

    ListReader list(listFile.Fd());
    // The share of the list read is shown for a named list file, whose size is known.
    const bool sized = !fromStdin && S_ISREG(listStatus.st_mode);
    BatchProgress progress(sized ? &list : nullptr,
                           sized ? static_cast<std::uint64_t>(listStatus.st_size) : 0);

    int status = kExitSuccess;
    int written = 0;
    CCode39Symbol symbol;
    symbol.SetAsterisks(options.asterisk);
    const SyncToDisk sync = options.sync ? SyncToDisk::Yes : SyncToDisk::No;
    std::string line;
    for (long lineNumber = 1;; ++lineNumber) {
        const ListReader::Result result = list.Next(line);
        if (result == ListReader::Result::End) {
            break;
        }
        if (result == ListReader::Result::Error) {
            progress.Stop(written);
            Complain(ReadError(listName, list.ErrorNumber()));
            return kExitFailure;
        }
        if (result == ListReader::Result::TooLong) {
            progress.Interrupt();
            std::fprintf(stderr,
                         "%s:%ld: line longer than %zu bytes: a code is at most %d digits\n",
                         listName.c_str(), lineNumber, ListReader::kMaxLineBytes, kMaxDigits);
            status = kExitFailure;
            continue;
        }
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (IsBlank(line)) {
            continue;
        }
        if (const auto refusal = CheckCode(line, options.asterisk)) {
            progress.Interrupt();
            std::fprintf(stderr, "%s:%ld: %s\n", listName.c_str(), lineNumber, refusal->c_str());
            status = kExitFailure;
            continue;
        }
        symbol.SetText(line.c_str());
        if (options.writeFiles) {
            if (const auto failure =
                    WriteBmpFile(folder + line + ".bmp", symbol, options.color, sync)) {
                // The folder or the disk is at fault, not the line: the rest would fail too.
                progress.Stop(written);
                Complain(*failure);
                return kExitFailure;
            }
        }
        if (options.print) {
            progress.Clear(); // the print module may have something to say
            if (!printing.Print(line, options.asterisk, options.color)) {
                // Like a full disk, a printer that failed once would fail the rest too.
                progress.Stop(written);
                std::fprintf(stderr, "%s:%ld: not printed; printing stopped here\n",
                             listName.c_str(), lineNumber);
                return kExitFailure;
            }
        }
        ++written;
        progress.Update(written);
    }
    progress.Finish(written);
    return status;
}
