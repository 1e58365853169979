#include "LabelRuns.h"

#include <optional>
#include <set>
#include <string>
#include <utility>

#include "PrintReports.h"
#include "cli/Commands.h"
#include "output/commands/PrintPages.h"
#include "output/images/Units.h"
#include "output/labels/LabelError.h"
#include "output/labels/LabelJob.h"
#include "output/labels/LabelMedia.h"
#include "output/labels/LabelPageLayout.h"
#include "output/labels/LabelTexts.h"
#include "platform/cairo/CairoText.h"
#include "platform/cairo/DotPdfSink.h"
#include "platform/cairo/VectorPdfSink.h"
#include "platform/cups/CupsPrintJob.h"
#include "platform/cups/CupsPrinter.h"
#include "platform/files/AtomicFile.h"
#include "platform/templates/LabelTemplateReader.h"

namespace {

// Whether the labels carry text: their lines, or the standard symbol's own.
bool LabelsCarryText(const LabelJob& job) {
    return job.request.text.lines > 0 ||
           (job.source.codes.IsStandard() && job.source.codes.Look().text);
}

// The product the job's media names. A LabelError when there is none.
LabelProduct ProductOf(const LabelMediaChoice& media) {
    if (!media.media.empty()) {
        return MediaLabelProduct(media.media);
    }
    if (!media.templateFile.empty()) {
        const LabelCatalog catalog = ReadLabelTemplates(media.templateFile);
        if (!media.templateName.empty()) {
            return catalog.Find(media.templateName);
        }
        if (catalog.Products().size() != 1) {
            throw LabelError(media.templateFile + " describes " +
                             std::to_string(catalog.Products().size()) +
                             " usable label products: name one with --template");
        }
        return catalog.Products().front();
    }
    return ReadLabelTemplates().Find(media.templateName);
}

// Says, once for each line of text of a list line and unless quiet, that the line was cut
// to fit its label: "LIST:LINE: note: ...", or for a CODE "orvane-cli: note: ...".
class CutNotes {
public:
    CutNotes(const LabelSource& source, bool quiet) : m_source(source), m_quiet(quiet) {}

    LabelTexts::CutReport Report() {
        return [this](std::size_t code, std::size_t line, const std::string& shown) {
            if (m_quiet || !m_noted.emplace(code, line).second) {
                return;
            }
            const std::string note =
                "note: text line " + std::to_string(line + 1) + " cut to fit the label at " +
                std::to_string(static_cast<int>(kMinTextSizePt)) + " pt: '" + shown + "'";
            if (m_source.listLines.empty()) {
                Complain(note);
            } else {
                ComplainAbout(m_source.listName, m_source.listLines[code], note);
            }
        };
    }

private:
    const LabelSource& m_source;
    bool m_quiet;
    std::set<std::pair<std::size_t, std::size_t>> m_noted; // code, line
};

// Notes, unless quiet, a narrow bar too fine for common scanners.
void NoteFineBars(const BarcodeFit& fit, const std::string& where, const PageTargets& targets) {
    if (targets.quiet || fit.xdim >= kSmallestScannableXdim) {
        return;
    }
    std::string bar = FormatMm(fit.xdim, 3) + " mm";
    if (fit.dpi > 0) {
        bar += " (" + std::to_string(fit.xdimDots) + (fit.xdimDots == 1 ? " dot" : " dots") +
               " at " + std::to_string(fit.dpi) + " dpi)";
    }
    Complain("note: " + where + " the narrow bar is " + bar + ", under the " +
             FormatMm(kSmallestScannableXdim) + " mm that common scanners are made to read");
}

// The labels' PDF file: exact in millimetres, or laid on the dots of a printer of the
// job's dots per inch as a print to it would be.
int WriteLabelFile(const LabelJob& job, const PageTargets& targets, const LabelProduct& product,
                   const LabelPlan& plan, TextRasterizer& text, const LabelTexts& lines) {
    const std::string& path = targets.output;
    const std::string title = product.Name() + " labels";
    try {
        AtomicFile file(path == "-" ? "/dev/stdout" : path, SyncToDisk::Yes);
        if (job.dpi) {
            DotPdfSink pages(file, title, &text);
            LayLabelPages(plan, job.source.codes, pages, &lines);
            pages.Finish();
        } else {
            VectorPdfSink pages(file, title);
            LayLabelPages(plan, job.source.codes, pages, &lines);
            pages.Finish();
        }
        file.Commit();
    } catch (...) {
        Complain(FailureText(std::current_exception(), path));
        return kExitFailure;
    }
    return kExitSuccess;
}

} // namespace

int MakeLabels(const LabelJob& job, const PageTargets& targets, TextRasterizer& text,
               TextMeasure& measure) {
    const LabelBarcodes& barcodes = job.source.codes;
    const LabelRequest& request = job.request;
    CutNotes cutNotes(job.source, targets.quiet);
    const LabelTexts lines(job.source.texts, request.text.lines, measure, cutNotes.Report());
    LabelProduct product;
    std::optional<LabelPlan> filePlan;
    std::optional<LabelPlan> printPlan;
    std::optional<CupsPrinter> printer;
    try {
        product = ProductOf(job.media);
        if (!targets.output.empty()) {
            filePlan = PlanLabels(product, barcodes, request, job.dpi);
        }
        if (targets.print) {
            // Planned on the layout first, so that a request that cannot be met is said
            // before the printer is asked for.
            PlanLabels(product, barcodes, request);
            printer.emplace(targets.printer,
                            CupsPrinter::PageSize{product.pageWidth, product.pageHeight});
            if (!printer->Find()) {
                ReportTo(*printer, targets)(PrintFailure::NoPrinter);
                return PrintFailed(*printer);
            }
            if (!printer->Note().empty() && !targets.quiet) {
                Complain("note: " + printer->Note());
            }
            if (!DotPdfSink::PageFits(product.pageWidth, product.pageHeight, printer->Dpi())) {
                throw LabelError("a page of " + product.Name() + " is too large to print at " +
                                 std::to_string(printer->Dpi()) + " dpi");
            }
            printPlan = PlanLabels(product, barcodes, request, printer->Dpi());
        }
        if (filePlan && job.dpi &&
            !DotPdfSink::PageFits(product.pageWidth, product.pageHeight, *job.dpi)) {
            throw LabelError("a page of " + product.Name() + " is too large for --dpi " +
                             std::to_string(*job.dpi));
        }
    } catch (const LabelError& error) {
        Complain(error.what());
        return kExitUsage;
    }
    if (barcodes.Empty()) {
        return kExitSuccess;
    }
    if (LabelsCarryText(job)) {
        CheckTextFont(request.text.font); // before anything is written or printed
    }
    if (filePlan) {
        NoteFineBars(filePlan->fit, targets.output + ":", targets);
        if (const int status = WriteLabelFile(job, targets, product, *filePlan, text, lines)) {
            return status;
        }
    }
    if (printPlan) {
        NoteFineBars(printPlan->fit, "on " + printer->QueueName() + ",", targets);
        const auto page = [&](std::size_t sheet) {
            return LayLabelPage(*printPlan, barcodes, sheet, &lines);
        };
        if (!PrintPages(*printer, printPlan->labels.SheetCount(), page, &text,
                        ReportTo(*printer, targets))) {
            return PrintFailed(*printer);
        }
        TellPrinted(*printer, targets);
    }
    return kExitSuccess;
}
