// orvane-cli: Code 39 barcodes, the dialog's glyphs or the standard symbol, and labels
// from codes and lists: image files (BMP, PNG, SVG, PDF), PDF label sheets and rolls, or
// printed on the printer's own dots; without a window.
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <variant>

#include "CliOptions.h"
#include "CloseStdout.h"
#include "Commands.h"
#include "PagesModule.h"
#include "platform/files/SignalCleanup.h"

#ifndef ORVANE_VERSION
#error "ORVANE_VERSION must be defined by the build"
#endif

namespace {

// Does what the command line asks; the exit status.
int Run(const CliOptions& options) {
    switch (options.action) {
    case CliAction::ShowHelp:
        std::fputs(kUsage, stdout);
        std::fputs("\n", stdout);
        std::fputs(HelpText().c_str(), stdout);
        return kExitSuccess;
    case CliAction::ShowVersion:
        std::printf("orvane-cli %s\n", ORVANE_VERSION);
        return kExitSuccess;
    case CliAction::WriteBatch:
    case CliAction::WriteOne:
    case CliAction::ListTemplates:
        break;
    }
    // An image is no text: like gzip, refuse to pour it onto a terminal.
    if ((options.writeFiles || options.labels) && options.output == "-" &&
        isatty(STDOUT_FILENO) == 1) {
        Complain("refusing to write the barcode image to a terminal: redirect standard output "
                 "or use -o FILE");
        return kExitUsage;
    }
    if (!options.sizeNote.empty() && !options.quiet) {
        Complain(options.sizeNote);
    }
    // PDF files, printing and labels load their module only when they have something to do.
    PagesModule pages;
    if (options.action == CliAction::ListTemplates) {
        return pages.ListTemplates(options);
    }
    return options.action == CliAction::WriteBatch ? WriteBatch(options, pages)
                                                   : WriteOne(options, pages);
}

} // namespace

int main(int argc, char* argv[]) {
    // Each image of a batch takes and frees the same blocks again (scaled rows, the file's
    // bytes, a PNG's scanlines). glibc would hand them back to the kernel every time and
    // take a page fault for each page of the next image, costing more than the image's own
    // work (bench/README.md, Batches). Freed memory is kept for the next image instead, up
    // to 64 MiB, and blocks up to 32 MiB come from it rather than from mappings of their own.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    // An interrupted run leaves no temporary file; a file size limit is a write error.
    InstallSignalCleanup();
    const auto parsed = ParseCliOptions(argc, argv);
    if (const auto* error = std::get_if<UsageError>(&parsed)) {
        Complain(error->message);
        std::fputs(kUsage, stderr);
        return kExitUsage;
    }
    const CliOptions& options = std::get<CliOptions>(parsed);
    const int status = Run(options);
    // Help, the version and the list of templates are done only once they have all
    // reached standard output. A barcode that did not has been said already.
    const bool text = options.action == CliAction::ShowHelp ||
                      options.action == CliAction::ShowVersion ||
                      options.action == CliAction::ListTemplates;
    if (status != kExitSuccess && !text) {
        return status;
    }
    return CloseStdout() ? status : kExitFailure;
}
