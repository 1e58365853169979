#include <gtest/gtest.h>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <memory>
#include <string>
#include <vector>

#include "output/BarcodeImageFile.h"
#include "output/FileError.h"
#include "output/VectorBarcode.h"
#include "platform/QtPdfWriter.h"
#include "tests/output/ImageDecode.h"
#include "tests/support/MemoryFile.h"

namespace {

// The document as libqpdf reads it.
struct ReadPdf {
    explicit ReadPdf(const std::vector<std::uint8_t>& bytes) : m_bytes(bytes) {
        pdf.processMemoryFile("test", reinterpret_cast<const char*>(m_bytes.data()),
                              m_bytes.size());
    }
    std::vector<QPDFPageObjectHelper> Pages() { return QPDFPageDocumentHelper(pdf).getAllPages(); }
    std::string Title() { return pdf.getTrailer().getKey("/Info").getKey("/Title").getUTF8Value(); }

    std::vector<std::uint8_t> m_bytes;
    QPDF pdf;
};

std::string Contents(QPDFPageObjectHelper& page) {
    std::string text;
    for (QPDFObjectHandle& stream : page.getPageContents()) {
        const std::shared_ptr<Buffer> data = stream.getStreamData();
        text.append(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
    }
    return text;
}

int CountRectangles(const std::string& contents) {
    int count = 0;
    for (std::size_t at = contents.find(" re"); at != std::string::npos;
         at = contents.find(" re", at + 1)) {
        const char after = at + 3 < contents.size() ? contents[at + 3] : '\n';
        count += after == '\n' || after == ' ' ? 1 : 0;
    }
    return count;
}

struct PageCase {
    const char* code;
    int quietZone;
    double pixelMm;
};

// The page is the barcode with its quiet zones to the micrometre, not Qt's whole points:
// 0.25 mm x (5 x 24 + 20) = 35 mm is 99.2126 points.
const PageCase kPages[] = {
    {"123", 10, 0.25},
    {"0", 0, 21.3 / 192},
    {"987654321098765432", 10, 0.33},
};

TEST(QtPdfWriter, OnePageOfTheBarcodesSizeWithItsBarsAndTitle) {
    for (const PageCase& c : kPages) {
        MonoBits bits;
        SymbolBits(c.code, true, bits);
        const VectorBarcode barcode =
            MakeVectorBarcode(bits, c.quietZone, c.pixelMm, BarColor::Red, c.code);
        MemoryFile file;
        QtPdfWriter writer;
        writer.WritePdf(file, barcode);
        ASSERT_EQ(file.Blocks().size(), 1u);

        ReadPdf pdf(file.Bytes());
        std::vector<QPDFPageObjectHelper> pages = pdf.Pages();
        ASSERT_EQ(pages.size(), 1u) << c.code;
        const QPDFObjectHandle::Rectangle box =
            pages[0].getObjectHandle().getKey("/MediaBox").getArrayAsRectangle();
        const double pointsPerMm = 72 / 25.4;
        EXPECT_NEAR(box.urx - box.llx, barcode.WidthMm() * pointsPerMm, 1e-4) << c.code;
        EXPECT_NEAR(box.ury - box.lly, barcode.HeightMm() * pointsPerMm, 1e-4) << c.code;
        EXPECT_EQ(pdf.Title(), c.code);
        // The white page, then the bars.
        EXPECT_EQ(CountRectangles(Contents(pages[0])), 1 + static_cast<int>(barcode.bars.size()))
            << c.code;
    }
}

// Through the format dispatch, as orvane-cli will call it.
TEST(QtPdfWriter, ThroughTheDispatch) {
    MonoBits bits;
    SymbolBits("42", true, bits);
    QtPdfWriter writer;
    MemoryFile file;
    ImageOptions options;
    options.format = ImageFormat::Pdf;
    options.title = "42";
    WriteBarcodeImage(file, bits, options, &writer);
    ReadPdf pdf(file.Bytes());
    EXPECT_EQ(pdf.Pages().size(), 1u);
    EXPECT_EQ(pdf.Title(), "42");
}

class FailingFile final : public OutputFile {
public:
    void Write(const std::uint8_t*, std::size_t) override {
        throw FileError(FileErrorCause::AccessDenied, "/ro/code.pdf", "Permission denied");
    }
};

TEST(QtPdfWriter, AFailedWriteReachesTheCaller) {
    MonoBits bits;
    SymbolBits("42", true, bits);
    FailingFile file;
    QtPdfWriter writer;
    EXPECT_THROW(writer.WritePdf(file, MakeVectorBarcode(bits, 0, 0.25, BarColor::Black, "42")),
                 FileError);
}

} // namespace
