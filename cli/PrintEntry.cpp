#include "PrintEntry.h"

#include <cstdio>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "Commands.h"
#include "StderrPrompts.h"
#include "barcode/CCode39Symbol.h"
#include "output/EncodeError.h"
#include "output/FileError.h"
#include "output/FileErrorMessage.h"
#include "output/LabelError.h"
#include "output/LabelLength.h"
#include "output/LabelMedia.h"
#include "output/LabelPages.h"
#include "output/PrintPages.h"
#include "platform/AtomicFile.h"
#include "platform/GuiSession.h"
#include "platform/LabelTemplateReader.h"
#include "platform/QtLabelPdf.h"
#include "platform/QtPrinterDevice.h"
#include "platform/SignalCleanup.h"

#define ORVANE_EXPORT __attribute__((visibility("default")))

namespace {

std::vector<CCode39Symbol> SymbolsOf(const char* const* codes, std::size_t count, int asterisks) {
    std::vector<CCode39Symbol> symbols(count);
    for (std::size_t i = 0; i < count; ++i) {
        symbols[i].SetAsterisks(asterisks != 0);
        symbols[i].SetText(codes[i]);
    }
    return symbols;
}

std::string Text(const char* text) { return text != nullptr ? text : ""; }

std::string NotFound(const std::string& queue) {
    return queue.empty() ? "Default Printer Not Found."
                         : "no printer queue \"" + queue + "\" (lpstat -p lists them)";
}

// The product the job names. A LabelError when there is none.
LabelProduct ProductOf(const orvane_label_job_v3& job) {
    if (job.media != nullptr) {
        return MediaLabelProduct(job.media);
    }
    if (job.template_file != nullptr) {
        const LabelCatalog catalog = ReadLabelTemplates(job.template_file);
        if (job.template_name != nullptr) {
            return catalog.Find(job.template_name);
        }
        if (catalog.Products().size() != 1) {
            throw LabelError(Text(job.template_file) + " describes " +
                             std::to_string(catalog.Products().size()) +
                             " usable label products: name one with --template");
        }
        return catalog.Products().front();
    }
    return ReadLabelTemplates().Find(Text(job.template_name));
}

// The page CUPS is asked for: the paper's name in the printing system, else its size.
QtPrinterDevice::Page PageOf(const LabelProduct& product) {
    std::string media = product.pwgSize;
    if (media.empty()) {
        media = "Custom." + FormatMm(product.pageWidth) + "x" + FormatMm(product.pageHeight) + "mm";
    }
    return {product.pageWidth, product.pageHeight, media};
}

int WritePdf(const std::string& path, const LabelProduct& product,
             const std::vector<CCode39Symbol>& symbols, const LabelPlan& plan) {
    try {
        AtomicFile file(path == "-" ? "/dev/stdout" : path, SyncToDisk::Yes);
        WriteLabelPdf(file, product, symbols, plan, product.Name() + " labels");
        file.Commit();
    } catch (const FileError& error) {
        Complain(FileErrorMessage(error));
        return kExitFailure;
    } catch (const EncodeError& error) {
        Complain("cannot make " + path + ": " + error.what());
        return kExitFailure;
    }
    return kExitSuccess;
}

int PrintLabels(const orvane_label_job_v3& job) {
    const std::vector<CCode39Symbol> symbols = SymbolsOf(job.codes, job.code_count, job.asterisks);
    LabelProduct product;
    LabelRequest request;
    request.skip = job.skip;
    request.copies = job.copies;
    if (job.xdim > 0) {
        request.xdim = job.xdim;
    }
    request.quietZone = job.quiet_zone;

    std::optional<LabelPlan> pdfPlan;
    std::optional<LabelPlan> printPlan;
    std::optional<QtPrinterDevice> printer;
    const std::string queue = Text(job.queue);
    try {
        product = ProductOf(job);
        if (job.pdf_path != nullptr) {
            pdfPlan = PlanLabels(product, symbols, request);
        }
        if (job.print != 0) {
            // Planned on a layout first, so that a request that cannot be met is said
            // before the printer is asked for.
            PlanLabels(product, symbols, request);
            printer.emplace(queue, PageOf(product));
            if (!printer->QueryDefaultPrinter()) {
                Complain(NotFound(queue));
                return kExitFailure;
            }
            printPlan = PlanLabels(product, symbols, request, printer->DotsPerInchX());
        }
    } catch (const LabelError& error) {
        Complain(error.what());
        return kExitUsage;
    }
    if (symbols.empty()) {
        return kExitSuccess;
    }
    if (pdfPlan) {
        if (const int status = WritePdf(job.pdf_path, product, symbols, *pdfPlan)) {
            return status;
        }
    }
    if (printPlan) {
        if (const auto failure = PrintLabelPages(*printer, symbols, *printPlan)) {
            Complain("labels not printed: " + *failure);
            return kExitFailure;
        }
    }
    return kExitSuccess;
}

} // namespace

extern "C" {

ORVANE_EXPORT void* orvane_print_open_v3(void) {
    // The spool files are noted in the module's own copy of the registry: its handlers
    // remove them, then hand over to orvane-cli's.
    InstallSignalCleanup();
    return new GuiSession("orvane-cli");
}

ORVANE_EXPORT int orvane_print_codes_v3(void* /*session*/, const char* const* codes, size_t count,
                                        int asterisks, const char* queue) {
    try {
        StderrPrompts prompts;
        QtPrinterDevice printer(Text(queue), std::nullopt);
        PrintBarcodePages(SymbolsOf(codes, count, asterisks), prompts, printer,
                          NotFound(Text(queue)));
        return prompts.Failed() ? 0 : 1;
    } catch (const std::bad_alloc&) {
        Complain("Insufficient Memory!");
    }
    return 0;
}

ORVANE_EXPORT int orvane_print_labels_v3(void* /*session*/, const orvane_label_job_v3* job) {
    // No exception may leave the module through its C interface.
    try {
        return PrintLabels(*job);
    } catch (const std::bad_alloc&) {
        Complain("Insufficient Memory!");
    } catch (const std::exception& error) {
        Complain(error.what());
    }
    return kExitFailure;
}

ORVANE_EXPORT int orvane_list_templates_v3(const char* template_file, const char* word) {
    try {
        const LabelCatalog catalog =
            template_file != nullptr ? ReadLabelTemplates(template_file) : ReadLabelTemplates();
        const auto products = catalog.List(Text(word));
        if (products.empty()) {
            Complain("no label product matches \"" + Text(word) + "\"");
            return kExitFailure;
        }
        for (const LabelProduct* product : products) {
            std::printf("%s\n", LabelProductSummary(*product).c_str());
        }
        return std::fflush(stdout) == 0 ? kExitSuccess : kExitFailure;
    } catch (const LabelError& error) {
        Complain(error.what());
        return kExitUsage;
    } catch (const std::exception& error) {
        Complain(error.what());
    }
    return kExitFailure;
}

ORVANE_EXPORT void orvane_print_close_v3(void* session) {
    delete static_cast<GuiSession*>(session);
}
}
