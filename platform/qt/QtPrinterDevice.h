#pragma once

#include <memory>
#include <optional>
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
//
// Label pages ask for more: a queue by name and a page of the labels' size, requested from
// CUPS as the job's media, device pixel (0, 0) then the page's own top-left corner.
class QtPrinterDevice final : public PrinterDevice {
public:
    // A page of its own size for every page of the job.
    struct Page {
        double widthMm = 0;
        double heightMm = 0;
        std::string media; // what CUPS is asked for: "na_letter", "Custom.50x25mm"
    };

    // The default printer, its default page and printable area.
    QtPrinterDevice();
    // The CUPS queue `queue` (the default printer when empty) with `page` when given; a
    // printer that does not take that page starts no job.
    QtPrinterDevice(std::string queue, std::optional<Page> page);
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
    std::optional<Page> m_page;
    bool m_pageTaken = true; // whether the printer took m_page
    int m_pagesStarted = 0;
    std::string m_jobName;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QTemporaryFile> m_spool;
    RemovedOnSignal m_spoolRemovedOnSignal; // while m_spool's file exists
    std::unique_ptr<QPainter> m_painter;
};
