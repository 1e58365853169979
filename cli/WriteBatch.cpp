#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "BatchAhead.h"
#include "BatchProgress.h"
#include "BatchQueue.h"
#include "CodeCheck.h"
#include "Commands.h"
#include "LabelFont.h"
#include "LabelJobFor.h"
#include "ListCodes.h"
#include "ListReader.h"
#include "PagesModule.h"
#include "WriteImageFile.h"
#include "barcode/Geometry.h"
#include "barcode/StandardCode.h"
#include "output/labels/LabelSheet.h"
#include "platform/files/Descriptor.h"

namespace {

// Threads that make a batch's files at most, unless -j says otherwise: the files take
// their names in one folder one after the other, and more threads gain little.
constexpr int kMaxDefaultThreads = 4;

// The longest code of the options' symbol: "18 digits", "80 characters".
std::string LongestCodeText(const CliOptions& options) {
    return options.style == BarcodeStyle::Glyphs
               ? std::to_string(kMaxDigits) + " digits"
               : std::to_string(kMaxStandardLength) + " characters";
}

// Why a record longer than a list may hold is refused.
std::string TooLongMessage(const CliOptions& options) {
    const bool cells = ListCodes::LayoutFor(options) == ListReader::Layout::Cells;
    return std::string(cells ? "record" : "line") + " longer than " +
           std::to_string(ListReader::kMaxRecordBytes) + " bytes: a code is at most " +
           LongestCodeText(options);
}

std::string ReadError(const std::string& listName, int error) {
    return "cannot read " + listName + ": " + std::generic_category().message(error);
}

// The list's descriptor, open for reading, closed with the object unless it is standard input.
class ListFile {
public:
    explicit ListFile(const std::string& list)
        : m_opened(list == "-" ? -1 : ::open(list.c_str(), O_RDONLY | O_CLOEXEC)),
          m_fd(list == "-" ? STDIN_FILENO : m_opened.Get()) {}

    int Fd() const { return m_fd; }

private:
    Descriptor m_opened; // the list's own file; none for standard input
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

// What a run that was to make labels or print pages says when its list gives none.
std::string NothingMadeMessage(const CliOptions& options) {
    std::string message = options.labels ? "no labels to make: " : "no barcodes to print: ";
    if (options.labels && !options.output.empty()) {
        message += options.output == "-" ? "nothing written to standard output"
                                         : options.output + " not written";
        if (options.print) {
            message += ", nothing printed";
        }
    } else {
        message += "nothing printed";
    }
    return message;
}

// The longest file name that the folder takes, in bytes.
std::size_t LongestName(const std::string& directory) {
    const long longest = ::pathconf(directory.c_str(), _PC_NAME_MAX);
    return longest > 0 ? static_cast<std::size_t>(longest) : NAME_MAX;
}

// Makes the barcodes of a batch's codes: each code's file in the folder; the printed
// pages (-p) and labels are made of all the codes at the end, as one job. Says why a line
// is refused.
class BatchMaker {
public:
    BatchMaker(const CliOptions& options, PagesModule& pages, std::string listName,
               BatchProgress& progress)
        : m_options(options), m_pages(pages), m_listName(std::move(listName)), m_progress(progress),
          m_folder(options.directory.ends_with('/') ? options.directory : options.directory + "/"),
          m_longestName(options.writeFiles ? LongestName(m_folder) : NAME_MAX),
          m_hasText(LabelsHaveText(options)) {
        if (options.labels) {
            m_labels = LabelJobFor(options);
        }
    }

    // What a line of the list gives the batch, from what it holds.
    BatchLine LineFor(ListEntry entry, long number, std::uint64_t listBytes) {
        if (m_firstLine == 0) {
            m_firstLine = number;
        }
        BatchLine line{number,
                       listBytes,
                       entry.kind == ListEntry::Kind::Refused,
                       std::move(entry.text),
                       {},
                       entry.upperCased,
                       entry.copies,
                       std::move(entry.lines),
                       std::move(entry.symbol)};
        if (!line.refused && m_hasText) {
            if (std::string missing = MissingCharacterOf(m_options, m_pages, line.text, line.lines);
                !missing.empty()) {
                line.refused = true;
                line.text = std::move(missing);
            }
        }
        if (!line.refused && m_options.print && !m_options.labels) {
            if (std::string refusal = m_pages.PrintRefusal(*line.symbol, m_options);
                !refusal.empty()) {
                line.refused = true;
                line.text = std::move(refusal);
            }
        }
        if (!line.refused && m_options.writeFiles) {
            FieldResult name = m_options.name->FileName(
                line.text, number, FileExtensionOf(m_options.format), m_longestName);
            std::string pageRefusal = PageRefusalFor(m_options, *line.symbol);
            std::optional<long> namedBefore;
            if (!pageRefusal.empty()) {
                line.refused = true;
                line.text = std::move(pageRefusal);
            } else if (!name.field) {
                line.refused = true;
                line.text = std::move(name.error);
            } else if (m_options.name->MayRepeatNames() &&
                       (namedBefore = m_names.Check(*name.field, number))) {
                // Its file would replace the one made for that line.
                line.refused = true;
                line.text = RepeatedNameMessage(*name.field, *namedBefore);
            } else {
                line.path = m_folder + *name.field;
            }
        }
        return line;
    }

    // Makes a code's file as far as no one can see it; called on any thread.
    void Prepare(const BatchLine& line, PreparedImageFile& file) const {
        if (!m_options.writeFiles) {
            return;
        }
        file.Prepare(line.path, *line.symbol, ImageOptionsFor(m_options, line.text),
                     {m_pages, m_pages}, m_options.sync ? SyncToDisk::Yes : SyncToDisk::No);
    }

    // In list order: reports a refused line, and the rest of the list is made; or stores
    // the code's file and keeps it for its page or labels. False, said, when the batch must
    // stop: the folder or the disk would fail the rest too.
    bool Finish(const BatchLine& line, PreparedImageFile& file) {
        if (line.refused) {
            m_progress.Interrupt();
            ComplainAbout(m_listName, line.number, line.text);
            m_status = kExitFailure;
            return true;
        }
        // Before the progress line first shows.
        if (line.upperCased && m_options.serial) {
            NoteUpperCased(m_options); // the serial's own, and the same for all its codes
        } else if (line.upperCased) {
            // The list's first record, which may be a header, when --rows takes it.
            const bool first =
                line.number == m_firstLine && (!m_options.rows || m_options.rows->Contains(1));
            const ListPlace place{m_listName, line.number, first};
            NoteUpperCased(m_options, &place);
        }
        WarnIfUnscannable(m_options);
        if (m_options.writeFiles && !StoreFile(file, line)) {
            return false;
        }
        if (m_options.labels) {
            KeepForLabels(line);
        } else if (m_options.print) {
            m_pageCodes.push_back(*line.symbol);
        }
        ++m_written;
        m_progress.Update(m_written, line.listBytes);
        return true;
    }

    int Written() const { return m_written; }
    int Status() const { return m_status; }

    // Counts the labels of a line that is to be made; false when they take the run past
    // the labels it may make.
    bool CountLabels(const BatchLine& line) {
        if (!m_options.labels || line.refused) {
            return true;
        }
        const std::size_t copies =
            m_options.labels->copiesColumn > 0 ? line.copies : m_options.labels->copies;
        if (copies > kMaxRunLabels - m_labelCount) {
            return false;
        }
        m_labelCount += copies;
        return true;
    }

    // Prints the codes' pages, or makes their labels, after the list's last line; the exit
    // status of that. A list that gives none writes and prints nothing, and fails: the
    // file it would have made is not replaced by one without labels, nor kept as if made.
    int MakePages() {
        const bool none = m_options.labels ? m_labels.source.codes.Empty() : m_pageCodes.empty();
        if (none && (m_options.labels || m_options.print)) {
            Complain(NothingMadeMessage(m_options));
            return kExitFailure;
        }
        if (m_options.labels) {
            return m_pages.Labels(m_labels, m_options);
        }
        return m_pageCodes.empty() ? kExitSuccess : m_pages.PrintCodes(m_pageCodes, m_options);
    }

private:
    void KeepForLabels(const BatchLine& line) {
        AddToJob(m_labels, *line.symbol, line.number, line.copies, line.lines, m_options);
    }

    bool StoreFile(PreparedImageFile& file, const BatchLine& line) {
        const auto failure = file.Store();
        if (failure) {
            m_progress.Stop(m_written, line.listBytes);
            Complain(*failure);
        }
        return !failure;
    }

    const CliOptions& m_options;
    PagesModule& m_pages;
    std::string m_listName;
    BatchProgress& m_progress;
    std::string m_folder;
    std::size_t m_longestName;
    MadeNames m_names;            // when the pattern may make a name twice
    long m_firstLine = 0;         // of the list's first record
    std::size_t m_labelCount = 0; // the labels of the lines to be made
    int m_written = 0;
    bool m_hasText;                         // the labels carry text, in a font to check
    int m_status = kExitSuccess;            // a bad line makes it a failure
    std::vector<BarcodeSymbol> m_pageCodes; // to print
    LabelJob m_labels;                      // to put on labels
};

// The threads that make a batch's files: -j, else one a core, at most kMaxDefaultThreads.
// Printing and PDF files go through the page module, one at a time.
int WriterThreads(const CliOptions& options) {
    if (options.print || !options.writeFiles || options.format == ImageFormat::Pdf) {
        return 1;
    }
    if (options.jobs > 0) {
        return options.jobs;
    }
    cpu_set_t cores;
    const int count = ::sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 1;
    return std::clamp(count, 1, kMaxDefaultThreads);
}

// Refuses, before anything is made, a serial whose codes the symbol cannot take: its codes
// differ only in the digits of their number, so its first and last code are the ones that
// may pass the symbol's limits.
bool SerialTaken(const CliOptions& options) {
    const Serial& serial = *options.serial;
    for (const std::string& code : {serial.CodeAt(0), serial.CodeAt(serial.count - 1)}) {
        if (const CheckedCode checked = CheckCode(code, options, options.asterisk);
            checked.refusal) {
            Complain("--serial: " + code + ": " + *checked.refusal);
            return false;
        }
    }
    return true;
}

// Makes the batch of the records that `list` gives, a ListReader's or a SerialRecords';
// `size` is what its BytesRead comes to at its end, 0 when that is not known.
template <class Records>
int MakeBatch(const CliOptions& options, PagesModule& pages, Records& list,
              const std::string& listName, std::uint64_t size) {
    BatchProgress progress(size, options.quiet);
    ListCodes codes(options);
    BatchMaker maker(options, pages, listName, progress);
    // Records are made ahead and finished in list order: a bad record is reported in its
    // place, and the rest of the list is made; a file that cannot be written stops it.
    BatchQueue queue(
        WriterThreads(options), LinesAhead(options),
        [&maker](const BatchLine& line, PreparedImageFile& file) { maker.Prepare(line, file); },
        [&maker](const BatchLine& line, PreparedImageFile& file) {
            return maker.Finish(line, file);
        });
    // The list ends here, unread further: what is made so far is finished, the reason said.
    const auto stopReading = [&](const std::string& message, long line) {
        if (!queue.FinishAll()) {
            return kExitFailure;
        }
        progress.Stop(maker.Written(), list.BytesRead());
        if (line > 0) {
            ComplainAbout(listName, line, message);
        } else {
            Complain(message);
        }
        return kExitFailure;
    };
    // The list's end, or the last record that --rows selects.
    const auto finish = [&]() -> int {
        if (!queue.FinishAll()) {
            return kExitFailure;
        }
        progress.Finish(maker.Written());
        const int made = maker.MakePages();
        return made != kExitSuccess ? made : maker.Status();
    };
    ListRecord record;
    for (;;) {
        if (codes.PastRows()) {
            return finish();
        }
        ListEntry entry;
        switch (list.NextBuffered(record)) {
        case ListReader::Result::NeedsInput:
            // Every record read is finished before the list is read further: a list that
            // comes slowly down a pipe has each file made as its line comes.
            if (!queue.FinishAll()) {
                return kExitFailure;
            }
            list.ReadMore();
            continue;
        case ListReader::Result::End:
            return finish();
        case ListReader::Result::Error:
            return stopReading(ReadError(listName, list.ErrorNumber()), 0);
        case ListReader::Result::Unreadable:
            return stopReading(record.refusal, record.line);
        case ListReader::Result::TooLong:
            entry = codes.TakeUnread(TooLongMessage(options));
            break;
        case ListReader::Result::Refused:
            entry = codes.TakeUnread(record.refusal);
            break;
        case ListReader::Result::Record:
            entry = codes.Take(record);
            break;
        }
        if (entry.kind == ListEntry::Kind::Skipped) {
            continue;
        }
        BatchLine line = maker.LineFor(std::move(entry), record.line, list.BytesRead());
        if (!maker.CountLabels(line)) {
            // Said as soon as it is known, not after a list that may have no end.
            stopReading(LongRunMessage(), line.number);
            return kExitUsage;
        }
        if (!queue.Add(std::move(line))) {
            return kExitFailure;
        }
    }
}

} // namespace

int WriteBatch(const CliOptions& options, PagesModule& pages) {
    if (options.serial) {
        if (!SerialTaken(options)) {
            return kExitUsage;
        }
        if (options.writeFiles && !MakeFolder(options.directory)) {
            return kExitFailure;
        }
        if (const int font = CheckLabelFont(options, pages); font != kExitSuccess) {
            return font;
        }
        SerialRecords records(*options.serial);
        return MakeBatch(options, pages, records, "--serial", options.serial->count);
    }
    const bool fromStdin = options.list == "-";
    const std::string listName = fromStdin ? "(standard input)" : options.list;
    const ListFile listFile(options.list);
    struct stat listStatus {};
    if (!Readable(listFile, listName, listStatus) ||
        (options.writeFiles && !MakeFolder(options.directory))) {
        return kExitFailure;
    }
    if (const int font = CheckLabelFont(options, pages); font != kExitSuccess) {
        return font;
    }
    ListReader list(listFile.Fd(), ListCodes::LayoutFor(options));
    // The share of the list read is shown for a named list file, whose size is known.
    const bool sized = !fromStdin && S_ISREG(listStatus.st_mode);
    return MakeBatch(options, pages, list, listName,
                     sized ? static_cast<std::uint64_t>(listStatus.st_size) : 0);
}
