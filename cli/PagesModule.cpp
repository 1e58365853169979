#include "PagesModule.h"

#include "Commands.h"
#include "LabelJobFor.h"
#include "PageServices.h"
#include "output/images/EncodeError.h"
#include "platform/files/LoadedModule.h"

PageServices* PagesModule::Services(std::string& error) {
    const std::lock_guard lock(m_loading);
    if (m_services == nullptr && m_loadError.empty()) {
        const LoadedModule module(ORVANE_PAGES_MODULE);
        const auto entry = module.Entry<decltype(&orvane_cli_pages_v8)>("orvane_cli_pages_v8");
        if (!module.Found()) {
            m_loadError = "cannot find the page module: " + module.Error();
        } else if (!module.Loaded()) {
            m_loadError = "cannot load the page module " + module.Path() + ": " + module.Error();
        } else if (entry == nullptr || (m_services = entry(ORVANE_VERSION)) == nullptr) {
            m_loadError = "cannot load the page module " + module.Path() +
                          ": it is not the one of " + "this version of orvane-cli";
        }
    }
    error = m_loadError;
    return m_services;
}

PageServices* PagesModule::ServicesOrComplain() {
    std::string error;
    PageServices* services = Services(error);
    if (services == nullptr) {
        Complain(error);
    }
    return services;
}

int PagesModule::PrintCodes(const std::vector<BarcodeSymbol>& symbols, const CliOptions& options) {
    PageServices* services = ServicesOrComplain();
    return services != nullptr ? services->PrintCodes(symbols, options.look, PageTargetsOf(options))
                               : kExitFailure;
}

std::string PagesModule::PrintRefusal(const BarcodeSymbol& symbol, const CliOptions& options) {
    std::string error;
    PageServices* services = Services(error);
    return services != nullptr
               ? services->PrintRefusal(symbol, options.look, PageTargetsOf(options))
               : std::string();
}

int PagesModule::Labels(const LabelJob& job, const CliOptions& options) {
    PageServices* services = ServicesOrComplain();
    return services != nullptr ? services->Labels(job, PageTargetsOf(options)) : kExitFailure;
}

FontStatus PagesModule::CheckFont(const std::string& family) {
    std::string error;
    PageServices* services = Services(error);
    return services != nullptr ? services->CheckFont(family) : FontStatus{false, error};
}

std::optional<char32_t> PagesModule::MissingCharacter(const std::string& family,
                                                      std::string_view text) {
    std::string error;
    PageServices* services = Services(error);
    return services != nullptr ? services->MissingCharacter(family, text) : std::nullopt;
}

int PagesModule::ListTemplates(const CliOptions& options) {
    PageServices* services = ServicesOrComplain();
    return services != nullptr
               ? services->ListTemplates(options.listWord, options.labels
                                                               ? options.labels->templateFile
                                                               : std::string())
               : kExitFailure;
}

PageServices& PagesModule::ServicesOrThrow() {
    std::string error;
    PageServices* services = Services(error);
    if (services == nullptr) {
        throw EncodeError(error);
    }
    return *services;
}

void PagesModule::WritePdf(OutputFile& file, const VectorBarcode& barcode) {
    ServicesOrThrow().Pdf().WritePdf(file, barcode);
}

void PagesModule::Rasterize(const TextRun& run, BarcodeImage& image) {
    ServicesOrThrow().Text().Rasterize(run, image);
}
