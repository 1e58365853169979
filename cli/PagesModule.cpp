#include "PagesModule.h"

#include "Commands.h"
#include "LabelJobFor.h"
#include "PageServices.h"
#include "output/images/EncodeError.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

PageServices* PagesModule::Services(std::string& error) {
    const std::lock_guard lock(m_loading);
    if (m_services == nullptr && m_loadError.empty()) {
        // The module is looked for only where the build or the installation put it,
        // relative to the running program: never through the library path or the current
        // folder, so that no other file can be run in its place.
        std::error_code ec;
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
        const std::string path = (program.parent_path() / ORVANE_PAGES_MODULE).lexically_normal();
        void* handle = nullptr;
        if (ec) {
            m_loadError = "cannot find the page module: /proc/self/exe: " + ec.message();
        } else if ((handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) == nullptr) {
            m_loadError = "cannot load the page module " + path + ": " + dlerror();
        } else if (const auto entry = reinterpret_cast<decltype(&orvane_cli_pages_v8)>(
                       dlsym(handle, "orvane_cli_pages_v8"));
                   entry == nullptr || (m_services = entry(ORVANE_VERSION)) == nullptr) {
            m_loadError = "cannot load the page module " + path + ": it is not the one of " +
                          "this version of orvane-cli";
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
