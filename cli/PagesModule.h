#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <mutex>

#include "PageServices.h"
#include "output/images/PdfWriter.h"
#include "output/images/TextRasterizer.h"

struct CliOptions;

// orvane-cli's way to its page services (PageServices.h): the module that holds them is
// loaded the first time one is used, from any thread, and stays loaded until the program
// ends (cairo and CUPS are not made to be unloaded while the process runs on). When it
// cannot be loaded, each service says why on standard error, or as an EncodeError for a
// PDF or text in an image, and fails.
class PagesModule final : public PdfWriter, public TextRasterizer {
public:
    PagesModule() = default;
    PagesModule(const PagesModule&) = delete;
    PagesModule& operator=(const PagesModule&) = delete;

    int PrintCodes(const std::vector<BarcodeSymbol>& symbols, const CliOptions& options);
    // The module's answer; empty when it cannot be loaded (printing then says why).
    std::string PrintRefusal(const BarcodeSymbol& symbol, const CliOptions& options);
    int Labels(const LabelJob& job, const CliOptions& options);
    // The module's answer; when it cannot be loaded, why not as the problem.
    FontStatus CheckFont(const std::string& family);
    // The module's answer; none when it cannot be loaded.
    std::optional<char32_t> MissingCharacter(const std::string& family, std::string_view text);
    int ListTemplates(const CliOptions& options);
    void WritePdf(OutputFile& file, const VectorBarcode& barcode) override;
    void Rasterize(const TextRun& run, BarcodeImage& image) override;

private:
    // The services, the module loaded first if need be; null, with why in `error`, when it
    // cannot be.
    PageServices* Services(std::string& error);
    // The same, saying why not on standard error.
    PageServices* ServicesOrComplain();

    // The services, or an EncodeError saying why not.
    PageServices& ServicesOrThrow();

    std::mutex m_loading;
    PageServices* m_services = nullptr;
    std::string m_loadError; // why loading failed, so that it is tried only once
};
