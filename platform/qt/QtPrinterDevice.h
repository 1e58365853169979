#pragma once

#include <memory>
#include <string>

#include "output/commands/PrinterDevice.h"
#include "platform/files/SignalCleanup.h"

class QPainter;
class QPrinter;
class QTemporaryFile;

// The default printer through Qt's print support and CUPS. Qt lays out and draws the page
// in the printer's device pixels, origin at the top-left of the printable area, into a
// spool file; ending the job hands that file to CUPS, aborting it throws it away. CUPS is
// addressed directly for the hand-over because Qt neither reports whether CUPS took a job
// nor can it withdraw one. Asking for the printer and the hand-over each give up when the
// printing system has not answered within kPrintSystemPatience (BoundedCupsConnection).
class QtPrinterDevice final : public PrinterDevice {
public:
    // The default printer, its default page and printable area.
    QtPrinterDevice();
    ~QtPrinterDevice() override;
    QtPrinterDevice(const QtPrinterDevice&) = delete;
    QtPrinterDevice& operator=(const QtPrinterDevice&) = delete;

    bool QueryDefaultPrinter() override;
    bool CanStretch() override;
    int StartDoc(const std::string& jobName) override;
    int StartPage() override;
    void SetBkModeTransparent() override;
    std::int32_t DotsPerInchX() override;
    std::int32_t DotsPerInchY() override;
    bool StretchImage(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                      const MonoImageInfo& info, const std::uint8_t* bits) override;
    bool EndPage() override;
    bool EndDoc() override;
    void AbortDoc() override;

private:
    std::string m_queue; // the CUPS queue printed on
    int m_pagesStarted = 0;
    std::string m_jobName;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QTemporaryFile> m_spool;
    RemovedOnSignal m_spoolRemovedOnSignal; // while m_spool's file exists
    std::unique_ptr<QPainter> m_painter;
};
