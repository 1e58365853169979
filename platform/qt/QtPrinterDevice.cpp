#include "QtPrinterDevice.h"

#include <QDir>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRect>
#include <QTemporaryFile>
#include <cstring>

#include "Latin1.h"
#include "platform/cups/BoundedCupsConnection.h"
#include "platform/files/SignalCleanup.h"

namespace {

QRgb RgbOf(const PaletteEntry& color) { return qRgb(color.red, color.green, color.blue); }

// The described rows as a top-down Qt image: 1 bit per pixel, leftmost pixel in the top
// bit, the colour table of the description.
QImage ImageOf(const MonoImageInfo& info, const std::uint8_t* bits) {
    const int rows = info.height < 0 ? -info.height : info.height;
    QImage image(info.width, rows, QImage::Format_Mono);
    if (image.isNull()) {
        return image;
    }
    image.setColorTable({RgbOf(info.colors[0]), RgbOf(info.colors[1])});
    const auto stride = static_cast<std::size_t>((info.width * info.bitCount + 31) / 32 * 4);
    const auto rowBytes = static_cast<std::size_t>((info.width + 7) / 8);
    for (int y = 0; y < rows; ++y) {
        // A positive height stores the bottom row first.
        const int source = info.height > 0 ? rows - 1 - y : y;
        std::memcpy(image.scanLine(y), bits + static_cast<std::size_t>(source) * stride, rowBytes);
    }
    return image;
}

} // namespace

QtPrinterDevice::QtPrinterDevice() = default;

QtPrinterDevice::~QtPrinterDevice() {
    // A job still open here was neither ended nor aborted: it must not reach the printer.
    if (m_painter && m_painter->isActive()) {
        AbortDoc();
    }
}

bool QtPrinterDevice::QueryDefaultPrinter() {
    // Qt asks CUPS on libcups' shared connection, where each unanswered request waits a
    // minute and no bound can be set: a server that takes connections but never answers
    // would hold the command for minutes. So the server is asked first on a connection of
    // our own that gives up in time, and Qt only once it has answered.
    if (!BoundedCupsConnection().ServerAnswers()) {
        return false;
    }
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        return false;
    }
    m_printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    // Device pixel (0, 0) is the top-left corner of what the printer can print on: Qt's own
    // default margins are dropped for the printer's least ones.
    m_printer->setFullPage(false);
    m_printer->setPageMargins(m_printer->pageLayout().minimumMargins(),
                              m_printer->pageLayout().units());
    // A printer name may carry "/instance"; CUPS takes jobs by the queue's name.
    m_queue = info.printerName().section(QLatin1Char('/'), 0, 0).toStdString();
    return m_printer->isValid();
}

bool QtPrinterDevice::CanStretch() {
    // Qt scales images on every printer it drives.
    return true;
}

int QtPrinterDevice::StartDoc(const std::string& jobName) {
    // The page goes to a spool file of our own: a name without ".pdf" keeps the printer's
    // own engine and page layout, which then writes the file instead of submitting it.
    m_spool = std::make_unique<QTemporaryFile>(QDir::tempPath() +
                                               QStringLiteral("/orvane-print-XXXXXX.job"));
    if (!m_spool->open()) {
        m_spool.reset();
        return -1;
    }
    m_spoolRemovedOnSignal = RemovedOnSignal(QFile::encodeName(m_spool->fileName()).toStdString());
    m_spool->close();
    m_jobName = jobName;
    m_printer->setDocName(FromLatin1(jobName));
    m_printer->setOutputFileName(m_spool->fileName());
    m_painter = std::make_unique<QPainter>();
    return m_painter->begin(m_printer.get()) ? 1 : -1;
}

int QtPrinterDevice::StartPage() {
    // Beginning the job opened its first page; each further one is asked for.
    if (m_pagesStarted++ > 0 && !m_printer->newPage()) {
        return -1;
    }
    return m_painter->isActive() && m_printer->printerState() == QPrinter::Active ? 1 : -1;
}

void QtPrinterDevice::SetBkModeTransparent() { m_painter->setBackgroundMode(Qt::TransparentMode); }

std::int32_t QtPrinterDevice::DotsPerInchX() { return m_printer->logicalDpiX(); }

std::int32_t QtPrinterDevice::DotsPerInchY() { return m_printer->logicalDpiY(); }

bool QtPrinterDevice::StretchImage(std::int32_t x, std::int32_t y, std::int32_t width,
                                   std::int32_t height, const MonoImageInfo& info,
                                   const std::uint8_t* bits) {
    const QImage image = ImageOf(info, bits);
    if (image.isNull()) {
        return false;
    }
    m_painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    m_painter->drawImage(QRect(x, y, width, height), image);
    return m_printer->printerState() != QPrinter::Error;
}

bool QtPrinterDevice::EndPage() {
    // A page closes when the next one starts, the last one with the job.
    return m_printer->printerState() != QPrinter::Error;
}

bool QtPrinterDevice::EndDoc() {
    if (!m_painter->end() || m_printer->printerState() == QPrinter::Error) {
        return false;
    }
    const QByteArray media = m_printer->pageLayout().pageSize().key().toLatin1();
    cups_option_t option{const_cast<char*>("media"), const_cast<char*>(media.constData())};
    const QByteArray spool = QFile::encodeName(m_spool->fileName());
    // A job that the server has not taken within the bound is given up, and not printed.
    const int job = BoundedCupsConnection().PrintFile(m_queue, spool.toStdString(), m_jobName,
                                                      media.isEmpty() ? 0 : 1, &option);
    m_spoolRemovedOnSignal.Release();
    m_spool.reset();
    return job > 0;
}

void QtPrinterDevice::AbortDoc() {
    // What was drawn stays in the spool file, which goes with it.
    if (m_painter && m_painter->isActive()) {
        m_painter->end();
    }
    m_spoolRemovedOnSignal.Release();
    m_spool.reset();
}
