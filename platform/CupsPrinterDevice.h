#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "PdfDotPrinter.h"
#include "output/commands/PrinterDevice.h"

class BoundedCupsConnection;
class SpoolFile;

// A CUPS queue as orvane-cli prints on it. The queue's own resolution and page are asked
// of CUPS; the pages are drawn in its dots (PdfDotPrinter) into a PDF on a spool file
// without a name; the finished PDF is handed to CUPS as one job (cupsCreateDestJob,
// cupsStartDestDocument) with its page and resolution as the job's options. Every wait for
// the server is bounded (BoundedCupsConnection): a server that stops answering fails the
// step instead of holding the program.
class CupsPrinterDevice final : public PrinterDevice {
public:
    // The page of a job of labels, the top-left corner of which is then device pixel
    // (0, 0).
    struct Page {
        double widthMm = 0;
        double heightMm = 0;
    };

    // The resolution a queue is printed for when it does not say its own.
    static constexpr int kAssumedDpi = 300;

    // `queue`: empty for the default printer. Without `page`, the queue's default page,
    // device pixel (0, 0) the top-left corner of its printable area.
    CupsPrinterDevice(std::string queue, std::optional<Page> page);
    ~CupsPrinterDevice() override;
    CupsPrinterDevice(const CupsPrinterDevice&) = delete;
    CupsPrinterDevice& operator=(const CupsPrinterDevice&) = delete;

    // Asks CUPS for the queue once; later calls answer the same.
    bool QueryDefaultPrinter() override;
    bool CanStretch() override { return true; }
    int StartDoc(const std::string& jobName) override;
    int StartPage() override;
    void SetBkModeTransparent() override {}
    std::int32_t DotsPerInchX() override { return m_dpi; }
    std::int32_t DotsPerInchY() override { return m_dpi; }
    bool StretchImage(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                      const MonoImageInfo& info, const std::uint8_t* bits) override;
    bool EndPage() override;
    bool EndDoc() override;
    void AbortDoc() override;

    // After QueryDefaultPrinter: the queue found, and why its resolution was assumed if it
    // was (empty otherwise).
    const std::string& QueueName() const { return m_queue; }
    const std::string& Note() const { return m_note; }

    // After QueryDefaultPrinter: the width in dots between the page's left and right
    // margins, what an image placed at device pixel 0 may take without being cut.
    long PrintableWidthDots() const { return m_printableWidthDots; }
    // After QueryDefaultPrinter: the height in dots between the page's top and bottom
    // margins, what an image placed at device pixel 0 may take without being cut.
    long PrintableHeightDots() const { return m_printableHeightDots; }

    // Why the last step that failed failed, when the spool file or cairo said so; null
    // otherwise.
    std::exception_ptr Failure() const;

private:
    bool Submit();

    std::string m_queue;
    std::optional<Page> m_page;
    std::optional<bool> m_found;
    int m_dpi = kAssumedDpi;
    std::string m_note;
    std::string m_media;    // the job's media option
    std::string m_pageSize; // its PageSize option, for a page of the labels' size
    PdfDotPrinter::Page m_dotPage;
    long m_printableWidthDots = 0;
    long m_printableHeightDots = 0;
    std::string m_jobName;
    std::unique_ptr<BoundedCupsConnection> m_connection;
    std::unique_ptr<SpoolFile> m_spool;
    std::unique_ptr<PdfDotPrinter> m_pages;
    std::exception_ptr m_failure;
};
