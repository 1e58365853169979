#include "ModulePdfWriter.h"

#include <memory>
#include <string>
#include <vector>

#include "PdfEntry.h"
#include "QtModule.h"
#include "output/EncodeError.h"
#include "output/OutputFile.h"
#include "output/VectorBarcode.h"

void ModulePdfWriter::WritePdf(OutputFile& file, const VectorBarcode& barcode) {
    if (!QtModule::Available()) {
        throw EncodeError("PDF output is not available in this build");
    }
    std::string error;
    const auto document =
        m_module.Find<decltype(orvane_pdf_document_v1)>("orvane_pdf_document_v1", error);
    const auto free = m_module.Find<decltype(orvane_pdf_free_v1)>("orvane_pdf_free_v1", error);
    if (document == nullptr || free == nullptr) {
        throw EncodeError(error);
    }

    std::vector<orvane_bar_v1> bars;
    bars.reserve(barcode.bars.size());
    for (const BarRect& bar : barcode.bars) {
        bars.push_back({bar.x, bar.y, bar.width, bar.height});
    }
    const orvane_pdf_page_v1 page{
        barcode.width,         barcode.height, barcode.pixelMm, static_cast<int>(barcode.color),
        barcode.title.c_str(), bars.data(),    bars.size()};
    std::size_t size = 0;
    char reason[256] = "";
    const std::unique_ptr<unsigned char, decltype(free)> bytes(
        document(&page, &size, reason, sizeof reason), free);
    if (bytes == nullptr) {
        throw EncodeError(reason);
    }
    file.Write(bytes.get(), size);
}
