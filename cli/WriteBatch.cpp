#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "BatchProgress.h"
#include "Commands.h"
#include "ListCodes.h"
#include "ListReader.h"
#include "PrintModule.h"
#include "WriteImageFile.h"
#include "barcode/CCode39Symbol.h"
#include "barcode/Geometry.h"

namespace {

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

// Whether the list can be read; a list that cannot (a folder, a closed standard input) is
// refused, and said, before anything is made.
bool Readable(const ListFile& list, const std::string& listName, struct stat& status) {
    if (list.Fd() < 0 || ::fstat(list.Fd(), &status) != 0) {
        Complain(ReadError(listName, errno));
        return false;
    }
    if (S_ISDIR(status.st_mode)) {
        Complain(ReadError(listName, EISDIR));
        return false;
    }
    return true;
}

// Makes the batch's folder if it is missing; false, said, when it cannot be made.
bool MakeFolder(const std::string& directory) {
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    if (ec) {
        Complain("cannot create folder " + directory + ": " + ec.message());
        return false;
    }
    return true;
}

// Makes the barcodes of a batch's codes, one after the other: each code's file in the
// folder; the printed pages (-p) and labels are made of all the codes at the end, as one
// job.
class BatchMaker {
public:
    BatchMaker(const CliOptions& options, QtServices qt, BatchProgress& progress)
        : m_options(options), m_qt(qt), m_progress(progress),
          m_folder(options.directory.ends_with('/') ? options.directory : options.directory + "/") {
        m_symbol.SetAsterisks(options.asterisk);
    }

    // The path of the code's file, or why the code's line gives no file name.
    FieldResult PathFor(const std::string& code, long line) const {
        FieldResult name = m_options.name->FileName(code, line, FileExtensionOf(m_options.format));
        if (name.field) {
            name.field->insert(0, m_folder);
        }
        return name;
    }

    // Makes the code's barcode, its file at `path` unless no files are written; false, said,
    // when the batch must stop: the folder, the disk or the printer would fail the rest too.
    bool Make(const std::string& code, const std::string& path) {
        m_symbol.SetText(code.c_str());
        WarnIfUnscannable(m_options); // before the progress line first shows
        if (m_options.writeFiles && !WriteFile(code, path)) {
            return false;
        }
        if (m_options.print || m_options.labels) {
            m_pageCodes.push_back(code);
        }
        ++m_written;
        m_progress.Update(m_written);
        return true;
    }

    int Written() const { return m_written; }

    // Prints the codes' pages, or makes their labels, after the list's last line; the exit
    // status of that, kExitSuccess when there is nothing to make.
    int MakePages() {
        if (m_pageCodes.empty()) {
            return kExitSuccess;
        }
        if (m_options.labels) {
            return m_qt.printing.Labels(m_pageCodes, m_options);
        }
        return m_qt.printing.Print(m_pageCodes, m_options) ? kExitSuccess : kExitFailure;
    }

private:
    bool WriteFile(const std::string& code, const std::string& path) {
        const auto failure =
            WriteImageFile(path, m_symbol, ImageOptionsFor(m_options, code), m_qt.pdf,
                           m_options.sync ? SyncToDisk::Yes : SyncToDisk::No);
        if (failure) {
            m_progress.Stop(m_written);
            Complain(*failure);
        }
        return !failure;
    }

    const CliOptions& m_options;
    QtServices m_qt;
    BatchProgress& m_progress;
    std::string m_folder;
    CCode39Symbol m_symbol;
    int m_written = 0;
    std::vector<std::string> m_pageCodes; // to print or to put on labels
};

} // namespace

int WriteBatch(const CliOptions& options, QtServices qt) {
    const bool fromStdin = options.list == "-";
    const std::string listName = fromStdin ? "(standard input)" : options.list;
    const ListFile listFile(options.list);
    struct stat listStatus {};
    if (!Readable(listFile, listName, listStatus) ||
        (options.writeFiles && !MakeFolder(options.directory))) {
        return kExitFailure;
    }

    ListReader list(listFile.Fd());
    // The share of the list read is shown for a named list file, whose size is known.
    const bool sized = !fromStdin && S_ISREG(listStatus.st_mode);
    BatchProgress progress(sized ? &list : nullptr,
                           sized ? static_cast<std::uint64_t>(listStatus.st_size) : 0,
                           options.quiet);
    // A bad line is reported in list order, and the rest of the list is made.
    int status = kExitSuccess;
    const auto report = [&](long line, const std::string& message) {
        progress.Interrupt();
        std::fprintf(stderr, "%s:%ld: %s\n", listName.c_str(), line, message.c_str());
        status = kExitFailure;
    };

    ListCodes codes(options);
    BatchMaker maker(options, qt, progress);
    std::string line;
    for (long number = 1;; ++number) {
        switch (list.Next(line)) {
        case ListReader::Result::End: {
            progress.Finish(maker.Written());
            const int pages = maker.MakePages();
            return pages != kExitSuccess ? pages : status;
        }
        case ListReader::Result::Error:
            progress.Stop(maker.Written());
            Complain(ReadError(listName, list.ErrorNumber()));
            return kExitFailure;
        case ListReader::Result::TooLong:
            report(number, "line longer than " + std::to_string(ListReader::kMaxLineBytes) +
                               " bytes: a code is at most " + std::to_string(kMaxDigits) +
                               " digits");
            continue;
        case ListReader::Result::Line:
            break;
        }
        const ListEntry entry = codes.Take(line, number);
        if (entry.kind == ListEntry::Kind::Refused) {
            report(number, entry.text);
        }
        if (entry.kind != ListEntry::Kind::Code) {
            continue;
        }
        FieldResult path;
        if (options.writeFiles && !(path = maker.PathFor(entry.text, number)).field) {
            report(number, path.error);
            continue;
        }
        if (!maker.Make(entry.text, path.field.value_or(""))) {
            return kExitFailure;
        }
    }
}
