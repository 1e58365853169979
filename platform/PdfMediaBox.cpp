#include "PdfMediaBox.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <cmath>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "output/EncodeError.h"
#include "output/LabelLength.h"

namespace {

std::shared_ptr<Buffer> SetMediaBoxes(const QByteArray& document, double width, double height,
                                      int pageHeight, std::size_t pages) {
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    pdf.processMemoryFile("page", document.constData(), static_cast<std::size_t>(document.size()));
    std::vector<QPDFPageObjectHelper> made = QPDFPageDocumentHelper(pdf).getAllPages();
    if (made.size() != pages) {
        throw EncodeError("Qt made a PDF document of " + std::to_string(made.size()) +
                          " pages, not " + std::to_string(pages));
    }
    for (QPDFPageObjectHelper& page : made) {
        page.getObjectHandle().replaceKey(
            "/MediaBox", QPDFObjectHandle::newFromRectangle(QPDFObjectHandle::Rectangle(
                             0, pageHeight - height, width, pageHeight)));
    }
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    writer.setDeterministicID(true);
    writer.write();
    return writer.getBufferSharedPointer();
}

} // namespace

int WholePoints(double mm) {
    return std::max(1, static_cast<int>(std::ceil(mm / kMmPerPoint - 1e-9)));
}

std::shared_ptr<Buffer> CutPdfPages(const QByteArray& document, double width, double height,
                                    int pageHeight, std::size_t pages) {
    try {
        return SetMediaBoxes(document, width, height, pageHeight, pages);
    } catch (const EncodeError&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& error) {
        throw EncodeError(
            std::string(pages == 1 ? "cannot make the PDF page: " : "cannot make the PDF pages: ") +
            error.what());
    }
}
