#include "PdfMediaBox.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <string>
#include <vector>

#include "output/EncodeError.h"

std::shared_ptr<Buffer> CutPdfPages(const QByteArray& document, double width, double height,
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
