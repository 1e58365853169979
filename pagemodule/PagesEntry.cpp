// The page module of orvane-cli: PDF files, printing straight to CUPS, labels and the label
// products, through cairo, CUPS and libxml2 (see PageServices.h). Its entry point, and the
// services that it gives, each a step of its own file.
#include <exception>
#include <new>
#include <string>

#include "CodePages.h"
#include "FontChecks.h"
#include "LabelRuns.h"
#include "TemplateListing.h"
#include "cli/Commands.h"
#include "cli/PageServices.h"
#include "platform/cairo/CairoPdfWriter.h"
#include "platform/cairo/CairoText.h"

#ifndef ORVANE_VERSION
#error "ORVANE_VERSION must be defined by the build"
#endif

#define ORVANE_EXPORT __attribute__((visibility("default")))

namespace {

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

class CliPageServices final : public PageServices {
public:
    int PrintCodes(const std::vector<BarcodeSymbol>& symbols, const StandardLook& look,
                   const PageTargets& targets) override {
        return Guarded([&] { return PrintCodePages(symbols, look, targets, m_text, m_printer); });
    }

    std::string PrintRefusal(const BarcodeSymbol& symbol, const StandardLook& look,
                             const PageTargets& targets) override {
        try {
            CupsPrinter& printer = m_printer.Of(targets);
            return printer.Find() ? PageRefusal(symbol, look, printer) : "";
        } catch (const std::bad_alloc&) {
            return "Insufficient Memory!";
        } catch (const std::exception& error) {
            return error.what();
        }
    }

    int Labels(const LabelJob& job, const PageTargets& targets) override {
        return Guarded([&] { return MakeLabels(job, targets, m_text, m_measure); });
    }

    FontStatus CheckFont(const std::string& family) override { return FontStatusOf(family); }

    std::optional<char32_t> MissingCharacter(const std::string& family,
                                             std::string_view text) override {
        return FirstMissingIn(family, text);
    }

    int ListTemplates(const std::string& word, const std::string& templateFile) override {
        return Guarded([&] { return ListLabelProducts(word, templateFile); });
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

extern "C" ORVANE_EXPORT PageServices* orvane_cli_pages_v8(const char* version) {
    static CliPageServices services;
    return std::string_view(version) == ORVANE_VERSION ? &services : nullptr;
}
