#include "PdfEntry.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "output/EncodeError.h"
#include "output/OutputFile.h"
#include "output/VectorBarcode.h"
#include "platform/QtPdfWriter.h"

#define ORVANE_EXPORT __attribute__((visibility("default")))

namespace {

// The document gathered in one block of malloc, which the caller frees through the module.
class MallocFile final : public OutputFile {
public:
    ~MallocFile() override { std::free(m_data); }

    void Write(const std::uint8_t* data, std::size_t size) override {
        auto* grown = static_cast<unsigned char*>(std::realloc(m_data, m_size + size));
        if (grown == nullptr) {
            throw std::bad_alloc();
        }
        std::memcpy(grown + m_size, data, size);
        m_data = grown;
        m_size += size;
    }

    unsigned char* Release(std::size_t& size) {
        size = m_size;
        unsigned char* data = m_data;
        m_data = nullptr;
        return data;
    }

private:
    unsigned char* m_data = nullptr;
    std::size_t m_size = 0;
};

VectorBarcode VectorOf(const orvane_pdf_page_v1& page) {
    VectorBarcode barcode;
    barcode.width = page.width;
    barcode.height = page.height;
    barcode.pixelMm = page.pixel_mm;
    barcode.color = static_cast<BarColor>(page.color);
    barcode.title = page.title != nullptr ? page.title : "";
    barcode.bars.reserve(page.bar_count);
    for (std::size_t i = 0; i < page.bar_count; ++i) {
        const orvane_bar_v1& bar = page.bars[i];
        barcode.bars.push_back({bar.x, bar.y, bar.width, bar.height});
    }
    return barcode;
}

void Tell(const std::string& reason, char* error, std::size_t errorSize) {
    if (errorSize > 0) {
        const std::size_t length = std::min(reason.size(), errorSize - 1);
        std::memcpy(error, reason.data(), length);
        error[length] = '\0';
    }
}

} // namespace

extern "C" {

ORVANE_EXPORT unsigned char* orvane_pdf_document_v1(const orvane_pdf_page_v1* page, size_t* size,
                                                    char* error, size_t error_size) {
    // No exception may leave the module through its C interface.
    try {
        MallocFile file;
        QtPdfWriter().WritePdf(file, VectorOf(*page));
        return file.Release(*size);
    } catch (const std::bad_alloc&) {
        Tell("Insufficient Memory!", error, error_size);
    } catch (const std::exception& failure) {
        Tell(failure.what(), error, error_size);
    }
    return nullptr;
}

ORVANE_EXPORT void orvane_pdf_free_v1(unsigned char* document) { std::free(document); }
}
