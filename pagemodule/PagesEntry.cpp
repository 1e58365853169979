// The page module of orvane-cli: PDF files, printing straight to CUPS, labels and the label
// products, through cairo, CUPS and libxml2 (see PageServices.h).
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "barcode/BarcodeSymbol.h"
#include "cli/CliOptions.h"
#include "cli/Commands.h"
#include "cli/LabelList.h"
#include "cli/PageServices.h"
#include "output/commands/PrintPages.h"
#include "output/files/FileError.h"
#include "output/images/EncodeError.h"
#include "output/images/Units.h"
#include "output/labels/LabelBarcodes.h"
#include "output/labels/LabelError.h"
#include "output/labels/LabelLength.h"
#include "output/labels/LabelMedia.h"
#include "output/labels/LabelPages.h"
#include "output/labels/LabelTexts.h"
#include "platform/cairo/CairoFonts.h"
#include "platform/cairo/CairoLabelPdf.h"
#include "platform/cairo/CairoPdfWriter.h"
#include "platform/cairo/CairoText.h"
#include "platform/cairo/PdfDotPrinter.h"
#include "platform/cups/CupsPrinterDevice.h"
#include "platform/files/AtomicFile.h"
#include "platform/templates/LabelTemplateReader.h"

#ifndef ORVANE_VERSION
#error "ORVANE_VERSION must be defined by the build"
#endif

#define ORVANE_EXPORT __attribute__((visibility("default")))

namespace {

// The symbols of one style as the print of pages takes them: the glyphs, or the standard
// symbols.
template <class Style>
std::vector<Style> SymbolsOf(const std::vector<BarcodeSymbol>& symbols,
                             const Style* (BarcodeSymbol::*style)() const) {
    std::vector<Style> of;
    of.reserve(symbols.size());
    for (const BarcodeSymbol& symbol : symbols) {
        of.push_back(*(symbol.*style)());
    }
    return of;
}

// Whether the barcodes carry text, so that its font is needed.
bool HasText(const CliOptions& options) {
    return options.style == BarcodeStyle::Standard && options.look.text;
}

// Whether labels carry text: their lines, or the barcodes' own.
bool LabelsCarryText(const CliOptions& options) {
    return !options.labels->text.empty() || HasText(options);
}

// Why a file or cairo failed a step, when one did; the message, or empty.
std::string FailureText(std::exception_ptr failure, const std::string& path) {
    if (!failure) {
        return {};
    }
    try {
        std::rethrow_exception(failure);
    } catch (const FileError& error) {
        return "cannot write " + error.Path() + ": " + error.Reason();
    } catch (const EncodeError& error) {
        return "cannot make " + path + ": " + error.what();
    } catch (const std::bad_alloc&) {
        return "Insufficient Memory!";
    } catch (const std::exception& error) {
        return error.what();
    }
}

// The queue a print was asked for by name, for a message: --printer, else LPDEST, else
// PRINTER (unless it is "lp"), as CUPS's lp takes them; empty for the default printer.
std::string QueueAskedFor(const CliOptions& options) {
    if (!options.printer.empty()) {
        return options.printer;
    }
    if (const char* lpdest = std::getenv("LPDEST"); lpdest != nullptr && *lpdest != '\0') {
        return lpdest;
    }
    if (const char* printer = std::getenv("PRINTER");
        printer != nullptr && *printer != '\0' && std::string(printer) != "lp") {
        return printer;
    }
    return {};
}

// Tells why a print on `printer` failed: what the printer found out where it knows more
// (the print server out of reach, the queue's media, how the job came out, the spool
// file), else the words every print uses; a queue asked for by name that is not there is
// named.
PrintFailureReport ReportTo(const CupsPrinterDevice& printer, const CliOptions& options) {
    return [&printer, queue = QueueAskedFor(options)](PrintFailure failure) {
        if (!printer.Problem().empty()) {
            Complain(printer.Problem());
        } else if (failure == PrintFailure::NoPrinter && !queue.empty()) {
            Complain("no printer queue \"" + queue + "\" (lpstat -p lists them)");
        } else {
            Complain(PrintMessageOf(failure).text);
        }
    };
}

// The exit status of a print that did not print on `printer`, after its report: 2 when
// the queue has no medium for it (nothing was sent), else 1. Says why cairo failed a step,
// when it did.
int PrintFailed(const CupsPrinterDevice& printer) {
    if (printer.Found() == CupsPrinterDevice::Lookup::NoMedium) {
        return kExitUsage;
    }
    if (const std::string why = FailureText(printer.Failure(), "the print job"); !why.empty()) {
        Complain(why);
    }
    return kExitFailure;
}

// Says, unless quiet, where the job printed.
void TellPrinted(const CupsPrinterDevice& printer, const CliOptions& options) {
    if (!options.quiet) {
        Complain("printed " + printer.Printed());
    }
}

// The product the options name. A LabelError when there is none.
LabelProduct ProductOf(const LabelOptions& labels) {
    if (!labels.media.empty()) {
        return MediaLabelProduct(labels.media);
    }
    if (!labels.templateFile.empty()) {
        const LabelCatalog catalog = ReadLabelTemplates(labels.templateFile);
        if (!labels.templateName.empty()) {
            return catalog.Find(labels.templateName);
        }
        if (catalog.Products().size() != 1) {
            throw LabelError(labels.templateFile + " describes " +
                             std::to_string(catalog.Products().size()) +
                             " usable label products: name one with --template");
        }
        return catalog.Products().front();
    }
    return ReadLabelTemplates().Find(labels.templateName);
}

LabelRequest RequestOf(const LabelOptions& labels, const LabelList& list) {
    LabelRequest request;
    request.skip = labels.skip;
    request.copies = labels.copies;
    request.copiesOfEach = list.copies;
    request.xdim = labels.xdim;
    request.quietZone = labels.quietZone;
    request.text = {labels.text.size(), labels.textBelow, labels.textSizePt, labels.font};
    return request;
}

// Says, once for each line of text of a list line and unless quiet, that the line was cut
// to fit its label: "LIST:LINE: note: ...", or for a CODE "orvane-cli: note: ...".
class CutNotes {
public:
    CutNotes(const LabelList& list, const CliOptions& options)
        : m_list(list), m_options(options),
          m_listName(options.list == "-" ? "(standard input)" : options.list) {}

    LabelTexts::CutReport Report() {
        return [this](std::size_t code, std::size_t line, const std::string& shown) {
            if (m_options.quiet || !m_noted.emplace(code, line).second) {
                return;
            }
            const std::string note =
                "note: text line " + std::to_string(line + 1) + " cut to fit the label at " +
                std::to_string(static_cast<int>(kMinTextSizePt)) + " pt: '" + shown + "'";
            if (m_list.lines.empty()) {
                Complain(note);
            } else {
                ComplainAbout(m_listName, m_list.lines[code], note);
            }
        };
    }

private:
    const LabelList& m_list;
    const CliOptions& m_options;
    std::string m_listName;
    std::set<std::pair<std::size_t, std::size_t>> m_noted; // code, line
};

// Notes, unless quiet, a narrow bar too fine for common scanners.
void NoteFineBars(const BarcodeFit& fit, const std::string& where, const CliOptions& options) {
    if (options.quiet || fit.xdim >= kSmallestScannableXdim) {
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

// The labels' PDF file: exact in millimetres, or laid on the dots of a printer of
// --dpi dots per inch as a print to it would be.
int WriteLabelFile(const CliOptions& options, const LabelProduct& product,
                   const LabelBarcodes& barcodes, const LabelPlan& plan, TextRasterizer& text,
                   const LabelTexts& lines) {
    const std::string& path = options.output;
    const std::string title = product.Name() + " labels";
    try {
        AtomicFile file(path == "-" ? "/dev/stdout" : path, SyncToDisk::Yes);
        if (options.labels->dpi) {
            PdfDotPrinter pages(file, {product.pageWidth, product.pageHeight, 0, 0},
                                *options.labels->dpi, title);
            if (!PrintLabelPages(
                    pages, barcodes, plan, [](PrintFailure) {}, &text, &lines)) {
                const std::string why = FailureText(pages.Failure(), path);
                Complain(why.empty() ? "cannot make " + path : why);
                return kExitFailure;
            }
        } else {
            WriteLabelPdf(file, product, barcodes, plan, title, &lines);
        }
        file.Commit();
    } catch (...) {
        Complain(FailureText(std::current_exception(), path));
        return kExitFailure;
    }
    return kExitSuccess;
}

int MakeLabels(const LabelList& list, const CliOptions& options, TextRasterizer& text,
               TextMeasure& measure) {
    const LabelOptions& labels = *options.labels;
    const LabelBarcodes& barcodes = list.codes;
    const LabelRequest request = RequestOf(labels, list);
    CutNotes cutNotes(list, options);
    const LabelTexts lines(list.texts, labels.text.size(), measure, cutNotes.Report());
    LabelProduct product;
    std::optional<LabelPlan> filePlan;
    std::optional<LabelPlan> printPlan;
    std::optional<CupsPrinterDevice> printer;
    try {
        product = ProductOf(labels);
        if (!options.output.empty()) {
            filePlan = PlanLabels(product, barcodes, request, labels.dpi);
        }
        if (options.print) {
            // Planned on the layout first, so that a request that cannot be met is said
            // before the printer is asked for.
            PlanLabels(product, barcodes, request);
            printer.emplace(options.printer,
                            CupsPrinterDevice::Page{product.pageWidth, product.pageHeight});
            if (!printer->QueryDefaultPrinter()) {
                ReportTo(*printer, options)(PrintFailure::NoPrinter);
                return PrintFailed(*printer);
            }
            if (!printer->Note().empty() && !options.quiet) {
                Complain("note: " + printer->Note());
            }
            if (!PdfDotPrinter::PageFits({product.pageWidth, product.pageHeight, 0, 0},
                                         printer->DotsPerInchX())) {
                throw LabelError("a page of " + product.Name() + " is too large to print at " +
                                 std::to_string(printer->DotsPerInchX()) + " dpi");
            }
            printPlan = PlanLabels(product, barcodes, request, printer->DotsPerInchX());
        }
        if (filePlan && labels.dpi &&
            !PdfDotPrinter::PageFits({product.pageWidth, product.pageHeight, 0, 0}, *labels.dpi)) {
            throw LabelError("a page of " + product.Name() + " is too large for --dpi " +
                             std::to_string(*labels.dpi));
        }
    } catch (const LabelError& error) {
        Complain(error.what());
        return kExitUsage;
    }
    if (barcodes.Count() == 0) {
        return kExitSuccess;
    }
    if (LabelsCarryText(options)) {
        CheckTextFont(labels.font); // before anything is written or printed
    }
    if (filePlan) {
        NoteFineBars(filePlan->fit, options.output + ":", options);
        if (const int status = WriteLabelFile(options, product, barcodes, *filePlan, text, lines)) {
            return status;
        }
    }
    if (printPlan) {
        NoteFineBars(printPlan->fit, "on " + printer->QueueName() + ",", options);
        if (!PrintLabelPages(*printer, barcodes, *printPlan, ReportTo(*printer, options), &text,
                             &lines)) {
            return PrintFailed(*printer);
        }
        TellPrinted(*printer, options);
    }
    return kExitSuccess;
}

// Runs a service; what it throws is told, not passed on.
template <class Service> int Guarded(Service&& service) {
    try {
        return service();
    } catch (const std::bad_alloc&) {
        Complain("Insufficient Memory!");
    } catch (const std::exception& error) {
        Complain(error.what());
    }
    return kExitFailure;
}

// The printer of a run's -p, asked for once: the pages are checked against it as the list
// is read, and printed on it at the end.
class RunPrinter {
public:
    // The printer the options name; found, with its note said, or not found.
    CupsPrinterDevice& Of(const CliOptions& options) {
        if (!m_printer) {
            m_printer.emplace(options.printer, std::nullopt);
            if (m_printer->QueryDefaultPrinter() && !m_printer->Note().empty() && !options.quiet) {
                Complain("note: " + m_printer->Note());
            }
        }
        return *m_printer;
    }

private:
    std::optional<CupsPrinterDevice> m_printer;
};

// Why the code's page would not print whole on `printer`, found: its barcode, as
// PrintBarcodePages or PrintStandardPages lays it on the printer's dots, wider or higher
// than the printable area of a page, which would cut it off. Empty when it fits.
std::string PageRefusal(const BarcodeSymbol& symbol, const CliOptions& options,
                        CupsPrinterDevice& printer) {
    const int dpi = printer.DotsPerInchX();
    double width = 0;
    double height = 0;
    if (const StandardSymbol* standard = symbol.Standard()) {
        const VectorBarcode drawing = StandardPrintDrawing(*standard, options.look, dpi);
        width = drawing.width;
        height = drawing.height;
    } else {
        const PrintSize size = WholeDotPrintSize(static_cast<std::int32_t>(symbol.CharacterCount()),
                                                 printer.DotsPerInchX(), printer.DotsPerInchY());
        width = size.width;
        height = size.height;
    }
    const std::string& code = symbol.Code();
    const auto mm = [&](double dots) { return FormatMm(DotsToMm(dots, dpi), 1) + " mm"; };
    const std::string at = " at " + std::to_string(dpi) + " dpi: ";
    const std::string page = " that a page of " + printer.QueueName() + " prints ";
    if (width > static_cast<double>(printer.PrintableWidthDots())) {
        return code + " is " + mm(width) + " wide" + at + "wider than the " +
               mm(static_cast<double>(printer.PrintableWidthDots())) + page + "across";
    }
    if (height > static_cast<double>(printer.PrintableHeightDots())) {
        return code + " is " + mm(height) + " high" + at + "higher than the " +
               mm(static_cast<double>(printer.PrintableHeightDots())) + page + "down";
    }
    return {};
}

int PrintCodePages(const std::vector<BarcodeSymbol>& symbols, const CliOptions& options,
                   TextRasterizer& text, RunPrinter& run) {
    if (HasText(options)) {
        CheckTextFont(); // before anything is printed
    }
    CupsPrinterDevice& printer = run.Of(options);
    if (printer.QueryDefaultPrinter()) {
        for (const BarcodeSymbol& symbol : symbols) {
            if (const std::string refusal = PageRefusal(symbol, options, printer);
                !refusal.empty()) {
                Complain(refusal);
                return kExitUsage;
            }
        }
    }
    const bool printed =
        options.style == BarcodeStyle::Glyphs
            ? PrintBarcodePages(SymbolsOf(symbols, &BarcodeSymbol::Glyphs), printer,
                                ReportTo(printer, options))
            : PrintStandardPages(SymbolsOf(symbols, &BarcodeSymbol::Standard), options.look,
                                 printer, &text, ReportTo(printer, options));
    if (!printed) {
        return PrintFailed(printer);
    }
    TellPrinted(printer, options);
    return kExitSuccess;
}

int ListProducts(const CliOptions& options) {
    try {
        const LabelCatalog catalog = options.labels && !options.labels->templateFile.empty()
                                         ? ReadLabelTemplates(options.labels->templateFile)
                                         : ReadLabelTemplates();
        const auto products = catalog.List(options.listWord);
        if (products.empty()) {
            Complain("no label product matches \"" + options.listWord + "\"");
            return kExitFailure;
        }
        for (const LabelProduct* product : products) {
            std::printf("%s\n", LabelProductSummary(*product).c_str());
        }
        return std::fflush(stdout) == 0 ? kExitSuccess : kExitFailure;
    } catch (const LabelError& error) {
        Complain(error.what());
        return kExitUsage;
    }
}

class CliPageServices final : public PageServices {
public:
    int PrintCodes(const std::vector<BarcodeSymbol>& symbols, const CliOptions& options) override {
        return Guarded([&] { return PrintCodePages(symbols, options, m_text, m_printer); });
    }

    std::string PrintRefusal(const BarcodeSymbol& symbol, const CliOptions& options) override {
        try {
            CupsPrinterDevice& printer = m_printer.Of(options);
            return printer.QueryDefaultPrinter() ? PageRefusal(symbol, options, printer) : "";
        } catch (const std::bad_alloc&) {
            return "Insufficient Memory!";
        } catch (const std::exception& error) {
            return error.what();
        }
    }

    int Labels(const LabelList& list, const CliOptions& options) override {
        return Guarded([&] { return MakeLabels(list, options, m_text, m_measure); });
    }

    FontStatus CheckFont(const std::string& family) override {
        try {
            CheckTextFont(family);
            return {};
        } catch (const MissingFontError& error) {
            return {true, error.what()};
        } catch (const std::exception& error) {
            return {false, error.what()};
        }
    }

    std::optional<char32_t> MissingCharacter(const std::string& family,
                                             std::string_view text) override {
        try {
            return FirstMissingCharacter(FindFontFamily(family), text);
        } catch (const std::exception&) {
            return std::nullopt; // CheckFont says why
        }
    }

    int ListTemplates(const CliOptions& options) override {
        return Guarded([&] { return ListProducts(options); });
    }

    PdfWriter& Pdf() override { return m_pdf; }
    TextRasterizer& Text() override { return m_text; }

private:
    CairoPdfWriter m_pdf;
    CairoTextRasterizer m_text;
    CairoTextMeasure m_measure;
    RunPrinter m_printer;
};

} // namespace

extern "C" ORVANE_EXPORT PageServices* orvane_cli_pages_v7(const char* version) {
    static CliPageServices services;
    return std::string_view(version) == ORVANE_VERSION ? &services : nullptr;
}
