#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>

#include "CodeCheck.h"
#include "Commands.h"
#include "PrintModule.h"
#include "WriteBmpFile.h"
#include "barcode/CCode39Symbol.h"

namespace {

// Shows on a terminal how far a batch has come; silent when standard error is not one.
// The share of the list read so far is asked of the list only when it is shown.
class Progress {
public:
    // `list` is null when its size is unknown (standard input).
    Progress(std::istream* list, std::streamoff totalBytes)
        : m_enabled(isatty(STDERR_FILENO) == 1), m_list(totalBytes > 0 ? list : nullptr),
          m_totalBytes(totalBytes) {}

    void Update(int written) {
        if (!m_enabled) {
            return;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now - m_lastShown < std::chrono::milliseconds(100)) {
            return;
        }
        m_lastShown = now;
        Show(written, BytesRead());
    }

    // Ends the line where the batch stopped.
    void Stop(int written) {
        if (m_enabled) {
            Show(written, BytesRead());
            std::fputc('\n', stderr);
        }
    }

    // Ends the line when the whole list has been read.
    void Finish(int written) {
        if (m_enabled) {
            Show(written, m_list ? m_totalBytes : -1);
            std::fputc('\n', stderr);
        }
    }

private:
    std::streamoff BytesRead() const {
        return m_list ? static_cast<std::streamoff>(m_list->tellg()) : -1;
    }

    void Show(int written, std::streamoff bytesRead) const {
        if (bytesRead >= 0) {
            std::fprintf(stderr, "\rorvane-cli: %d barcodes written (%d%%)", written,
                         static_cast<int>(bytesRead * 100 / m_totalBytes));
        } else {
            std::fprintf(stderr, "\rorvane-cli: %d barcodes written", written);
        }
    }

    bool m_enabled;
    std::istream* m_list;
    std::streamoff m_totalBytes;
    std::chrono::steady_clock::time_point m_lastShown{};
};

bool IsBlank(const std::string& line) {
    return line.find_first_not_of(" \t\v\f") == std::string::npos;
}

} // namespace

int WriteBatch(const CliOptions& options, PrintModule& printing) {
    const bool fromStdin = options.list == "-";
    const std::string listName = fromStdin ? "(standard input)" : options.list;
    std::ifstream listFile;
    if (!fromStdin) {
        listFile.open(options.list, std::ios::binary);
        if (!listFile) {
            Complain("cannot read " + options.list + ": " + std::generic_category().message(errno));
            return kExitFailure;
        }
    }
    std::istream& list = fromStdin ? std::cin : listFile;

    std::error_code ec;
    std::filesystem::create_directories(options.directory, ec);
    if (ec) {
        Complain("cannot create folder " + options.directory + ": " + ec.message());
        return kExitFailure;
    }
    const std::string folder =
        options.directory.ends_with('/') ? options.directory : options.directory + "/";

    std::streamoff totalBytes = -1;
    if (!fromStdin && std::filesystem::is_regular_file(options.list, ec)) {
        totalBytes = static_cast<std::streamoff>(std::filesystem::file_size(options.list, ec));
    }
    Progress progress(fromStdin ? nullptr : &list, ec ? -1 : totalBytes);

    int status = kExitSuccess;
    int written = 0;
    CCode39Symbol symbol;
    symbol.SetAsterisks(options.asterisk);
    std::string line;
    for (long lineNumber = 1; std::getline(list, line); ++lineNumber) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (IsBlank(line)) {
            continue;
        }
        if (const auto refusal = CheckCode(line, options.asterisk)) {
            std::fprintf(stderr, "%s:%ld: %s\n", listName.c_str(), lineNumber, refusal->c_str());
            status = kExitFailure;
            continue;
        }
        symbol.SetText(line.c_str());
        if (options.writeFiles) {
            if (const auto failure =
                    WriteBmpFile(folder + line + ".bmp", symbol, options.color,
                                 options.sync ? SyncToDisk::Yes : SyncToDisk::No)) {
                // The folder or the disk is at fault, not the line: the rest would fail too.
                progress.Stop(written);
                Complain(*failure);
                return kExitFailure;
            }
        }
        if (options.print && !printing.Print(line, options.asterisk, options.color)) {
            // Like a full disk, a printer that failed once would fail the rest too.
            progress.Stop(written);
            std::fprintf(stderr, "%s:%ld: not printed; printing stopped here\n", listName.c_str(),
                         lineNumber);
            return kExitFailure;
        }
        ++written;
        progress.Update(written);
    }
    if (list.bad()) {
        Complain("cannot read " + listName);
        status = kExitFailure;
    }
    progress.Finish(written);
    return status;
}
