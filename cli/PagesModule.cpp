#include "PagesModule.h"

#include "Commands.h"
#include "PageServices.h"
#include "output/images/EncodeError.h"
#include "platform/files/LoadedModule.h"

PageServices* PagesModule::Services(std::string& error) {
    const std::lock_guard lock(m_loading);
    if (m_services == nullptr && m_loadError.empty()) {
        const LoadedModule module(ORVANE_PAGES_MODULE);
        const auto entry = module.Entry<decltype(&orvane_cli_pages_v7)>("orvane_cli_pages_v7");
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

int PagesModule::PrintCodes(const std::vector<std::string>& codes, const CliOptions& options) {
    PageServices* services = ServicesOrComplain();
    return services != nullptr ? services->PrintCodes(codes, options) : kExitFailure;
}

std::string PagesModule::PrintRefusal(const std::string& code, const CliOptions& options) {
    std::string error;
    PageServices* services = Services(error);
    return services != nullptr ? services->PrintRefusal(code, options) : std::string();
}

int PagesModule::Labels(const LabelList& list, const CliOptions& options) {
    PageServices* services = ServicesOrComplain();
    return services != nullptr ? services->Labels(list, options) : kExitFailure;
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
    return services != nullptr ? services->ListTemplates(options) : kExitFailure;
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
