// The page module of orvane-cli: PDF files, printing straight to CUPS, labels and the label
// products, through cairo, CUPS and libxml2 (see PageServices.h).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "barcode/CCode39Symbol.h"
#include "cli/CliOptions.h"
#include "cli/Commands.h"
#include "cli/LabelList.h"
#include "cli/PageServices.h"
#include "output/commands/PrintPages.h"
#include "output/files/FileError.h"
#include "output/images/EncodeError.h"
#include "output/images/Units.h"
#include "output/labels/LabelBarcodes.h"
#include "output/labels/LabelContent.h"
#include "output/labels/LabelError.h"
#include "output/labels/LabelLength.h"
#include "output/labels/LabelMedia.h"
#include "output/labels/LabelPages.h"
#include "output/labels/LabelTexts.h"
#include "platform/cairo/CairoFonts.h"
#include "platform/cairo/CairoPdfWriter.h"
#include "platform/cairo/CairoText.h"
#include "platform/cairo/DotPdfSink.h"
#include "platform/cairo/VectorPdfSink.h"
#include "platform/cups/CupsPrintJob.h"
#include "platform/cups/CupsPrinter.h"
#include "platform/files/AtomicFile.h"
#include "platform/templates/LabelTemplateReader.h"

#ifndef ORVANE_VERSION
#error "ORVANE_VERSION must be defined by the build"
#endif

#define ORVANE_EXPORT __attribute__((visibility("default")))

namespace {

std::vector<CCode39Symbol> SymbolsOf(const std::vector<std::string>& codes, bool asterisks) {
    std::vector<CCode39Symbol> symbols(codes.size());
    for (std::size_t i = 0; i < codes.size(); ++i) {
        symbols[i].SetAsterisks(asterisks);
        symbols[i].SetText(codes[i].c_str());
    }
    return symbols;
}

// The standard symbols of codes that CheckCode took.
std::vector<StandardSymbol> StandardSymbolsOf(const std::vector<std::string>& codes,
                                              const StandardOptions& options) {
    std::vector<StandardSymbol> symbols;
    symbols.reserve(codes.size());
    for (const std::string& code : codes) {
        StandardEncoding encoding = EncodeStandard(code, options);
        if (!encoding.symbol) {
            throw std::invalid_argument(encoding.refusal);
        }
        symbols.push_back(std::move(*encoding.symbol));
    }
    return symbols;
}

// The codes' barcodes in the options' style.
LabelBarcodes BarcodesOf(const std::vector<std::string>& codes, const CliOptions& options) {
    if (options.style == BarcodeStyle::Glyphs) {
        return LabelBarcodes(SymbolsOf(codes, options.asterisk));
    }
    return LabelBarcodes(StandardSymbolsOf(codes, options.standard), options.standard,
                         options.look);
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
PrintFailureReport ReportTo(const CupsPrinter& printer, const CliOptions& options) {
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
int PrintFailed(const CupsPrinter& printer) {
    if (printer.Found() == CupsPrinter::Lookup::NoMedium) {
        return kExitUsage;
    }
    if (const std::string why = FailureText(printer.Failure(), "the print job"); !why.empty()) {
        Complain(why);
    }
    return kExitFailure;
}

// Says, unless quiet, where the job printed.
void TellPrinted(const CupsPrinter& printer, const CliOptions& options) {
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

// The plan's sheet `sheet` as a page of the product: what each of its labels holds
// (LayLabel, its lines from `lines`), in the plan's unit.
LabelPage SheetPage(const LabelProduct& product, const LabelBarcodes& barcodes,
                    const LabelPlan& plan, std::size_t sheet, const LabelTexts& lines) {
    LabelPage page{sheet, product.pageWidth, product.pageHeight, plan.fit.dpi, {}};
    for (const PlacedLabel& label : plan.labels.Sheet(sheet)) {
        LabelContent content = LayLabel(plan, barcodes, label, &lines);
        if (!content.Empty()) {
            page.labels.push_back(std::move(content));
        }
    }
    return page;
}

// Hands each sheet of the plan to `sink`, then finishes it.
template <class Sink>
void WriteSheets(Sink& sink, const LabelProduct& product, const LabelBarcodes& barcodes,
                 const LabelPlan& plan, const LabelTexts& lines) {
    for (std::size_t sheet = 0; sheet < plan.labels.SheetCount(); ++sheet) {
        sink.Page(SheetPage(product, barcodes, plan, sheet, lines));
    }
    sink.Finish();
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
            DotPdfSink pages(file, title, &text);
            WriteSheets(pages, product, barcodes, plan, lines);
        } else {
            VectorPdfSink pages(file, title);
            WriteSheets(pages, product, barcodes, plan, lines);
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
    const LabelBarcodes barcodes = BarcodesOf(list.codes, options);
    const LabelRequest request = RequestOf(labels, list);
    CutNotes cutNotes(list, options);
    const LabelTexts lines(list.texts, labels.text.size(), measure, cutNotes.Report());
    LabelProduct product;
    std::optional<LabelPlan> filePlan;
    std::optional<LabelPlan> printPlan;
    std::optional<CupsPrinter> printer;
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
                            CupsPrinter::PageSize{product.pageWidth, product.pageHeight});
            if (!printer->Find()) {
                ReportTo(*printer, options)(PrintFailure::NoPrinter);
                return PrintFailed(*printer);
            }
            if (!printer->Note().empty() && !options.quiet) {
                Complain("note: " + printer->Note());
            }
            if (!DotPdfSink::PageFits(product.pageWidth, product.pageHeight, printer->Dpi())) {
                throw LabelError("a page of " + product.Name() + " is too large to print at " +
                                 std::to_string(printer->Dpi()) + " dpi");
            }
            printPlan = PlanLabels(product, barcodes, request, printer->Dpi());
        }
        if (filePlan && labels.dpi &&
            !DotPdfSink::PageFits(product.pageWidth, product.pageHeight, *labels.dpi)) {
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
        const auto page = [&](std::size_t sheet) {
            return SheetPage(product, barcodes, *printPlan, sheet, lines);
        };
        if (!PrintPages(*printer, printPlan->labels.SheetCount(), page, &text,
                        ReportTo(*printer, options))) {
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
    CupsPrinter& Of(const CliOptions& options) {
        if (!m_printer) {
            m_printer.emplace(options.printer, std::nullopt);
            if (m_printer->Find() && !m_printer->Note().empty() && !options.quiet) {
                Complain("note: " + m_printer->Note());
            }
        }
        return *m_printer;
    }

private:
    std::optional<CupsPrinter> m_printer;
};

// Why the code's page would not print whole on `printer`, found: its barcode, as
// GlyphCodePage or StandardCodePage lays it on the printer's dots, wider or higher
// than the printable area of a page, which would cut it off. Empty when it fits.
std::string PageRefusal(const std::string& code, const CliOptions& options, CupsPrinter& printer) {
    const int dpi = printer.Dpi();
    double width = 0;
    double height = 0;
    if (options.style == BarcodeStyle::Glyphs) {
        const CCode39Symbol symbol = SymbolsOf({code}, options.asterisk).front();
        const PrintSize size = WholeDotPrintSize(symbol.Length(), dpi, dpi);
        width = size.width;
        height = size.height;
    } else {
        const VectorBarcode drawing = StandardPrintDrawing(
            StandardSymbolsOf({code}, options.standard).front(), options.look, dpi);
        width = drawing.width;
        height = drawing.height;
    }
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

int PrintCodePages(const std::vector<std::string>& codes, const CliOptions& options,
                   TextRasterizer& text, RunPrinter& run) {
    if (HasText(options)) {
        CheckTextFont(); // before anything is printed
    }
    CupsPrinter& printer = run.Of(options);
    if (printer.Find()) {
        for (const std::string& code : codes) {
            if (const std::string refusal = PageRefusal(code, options, printer); !refusal.empty()) {
                Complain(refusal);
                return kExitUsage;
            }
        }
    }
    // Each code's page at the printable area's corner; none when a code has no characters.
    std::vector<CCode39Symbol> glyphs;
    std::vector<StandardSymbol> standard;
    std::size_t pages = codes.size();
    if (options.style == BarcodeStyle::Glyphs) {
        glyphs = SymbolsOf(codes, options.asterisk);
        if (std::ranges::any_of(glyphs, [](const auto& symbol) { return symbol.Length() == 0; })) {
            pages = 0;
        }
    } else {
        standard = StandardSymbolsOf(codes, options.standard);
    }
    const auto page = [&](std::size_t index) {
        const double width = printer.PageWidthMm();
        const double height = printer.PageHeightMm();
        return glyphs.empty()
                   ? StandardCodePage(standard[index], options.look, width, height, printer.Dpi())
                   : GlyphCodePage(glyphs[index], width, height, printer.Dpi());
    };
    if (!PrintPages(printer, pages, page, &text, ReportTo(printer, options))) {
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
    int PrintCodes(const std::vector<std::string>& codes, const CliOptions& options) override {
        return Guarded([&] { return PrintCodePages(codes, options, m_text, m_printer); });
    }

    std::string PrintRefusal(const std::string& code, const CliOptions& options) override {
        try {
            CupsPrinter& printer = m_printer.Of(options);
            return printer.Find() ? PageRefusal(code, options, printer) : "";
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
