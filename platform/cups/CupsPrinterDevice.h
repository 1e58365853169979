#pragma once

#include <cups/cups.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "output/commands/PrinterDevice.h"
#include "platform/cairo/PdfDotPrinter.h"

class BoundedCupsConnection;
class SpoolFile;

// A CUPS queue as orvane-cli prints on it. The queue is chosen as lp chooses it; its
// resolution and media are asked of CUPS; the pages are drawn in its dots (PdfDotPrinter)
// into a PDF on a spool file without a name; the finished PDF is handed to CUPS as one job
// (cupsCreateDestJob, cupsStartDestDocument) with the options that queue takes for that
// page and resolution, and then CUPS is asked how the job came out (WaitForJob): only a
// completed job has printed. Every wait for the server is bounded (BoundedCupsConnection):
// a server that stops answering fails the step instead of holding the program.
class CupsPrinterDevice final : public PrinterDevice {
public:
    // The page of a job of labels, the top-left corner of which is then device pixel
    // (0, 0).
    struct Page {
        double widthMm = 0;
        double heightMm = 0;
    };

    // What looking the queue up found.
    enum class Lookup {
        Found,
        NoServer, // the print server could not be reached
        NoQueue,  // no such queue, or no default one
        NoMedium, // the queue has no medium of the page, or says none that it holds
    };

    // The resolution a queue is printed for when it does not say its own.
    static constexpr int kAssumedDpi = 300;

    // `destination`: "QUEUE" or "QUEUE/INSTANCE", or empty for the user's default as lp
    // takes it (LPDEST, PRINTER, lpoptions, the server's default). Without `page`, the
    // medium the queue holds (the destination's media option, else the queue's default or
    // ready medium), device pixel (0, 0) the top-left corner of its printable area.
    CupsPrinterDevice(std::string destination, std::optional<Page> page);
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
    // Hands the job over and waits until CUPS says how it came out: true when it printed.
    bool EndDoc() override;
    void AbortDoc() override;

    // After QueryDefaultPrinter: what it found, the queue's name, and why its resolution
    // was assumed if it was (empty otherwise).
    Lookup Found() const { return m_lookup; }
    const std::string& QueueName() const { return m_queue; }
    const std::string& Note() const { return m_note; }

    // After QueryDefaultPrinter: the width in dots between the page's left and right
    // margins, what an image placed at device pixel 0 may take without being cut.
    long PrintableWidthDots() const { return m_printableWidthDots; }
    // After QueryDefaultPrinter: the height in dots between the page's top and bottom
    // margins, what an image placed at device pixel 0 may take without being cut.
    long PrintableHeightDots() const { return m_printableHeightDots; }

    // Why the queue could not be used or the job did not print, in words for the user,
    // where CUPS, the queue or the spool file said more than a failed step does; empty
    // otherwise.
    const std::string& Problem() const { return m_problem; }

    // After a job that printed: "on QUEUE (job QUEUE-ID): medium NAME, N dpi".
    std::string Printed() const;

    // Why the last step that failed failed, when cairo said so; null otherwise.
    std::exception_ptr Failure() const;

private:
    // The queue without the instance that m_queue may name, as CUPS knows it.
    std::string Queue() const { return m_queue.substr(0, m_queue.find('/')); }
    // The job as CUPS names it: "job QUEUE-ID".
    std::string Job() const { return "job " + Queue() + "-" + std::to_string(m_job); }
    bool Look();
    void ChooseResolution(ipp_t* attributes, const std::string& ppd, const cups_dest_t& dest);
    bool ChooseMedium(ipp_t* attributes, bool hasPpd, const cups_dest_t& dest);
    bool Submit();
    // Keeps a failure of the spool file as the problem.
    void KeepSpoolFailure(std::exception_ptr failure);

    std::string m_destination;
    std::string m_queue;
    std::optional<Page> m_page;
    std::optional<bool> m_found;
    Lookup m_lookup = Lookup::NoQueue;
    int m_dpi = kAssumedDpi;
    std::string m_note;
    std::string m_problem;
    bool m_acceptingJobs = true;
    std::string m_stateMessage;                                 // the queue's printer-state-message
    std::vector<std::pair<std::string, std::string>> m_options; // the job's options
    std::string m_mediumText; // the medium, as the printed line tells it
    PdfDotPrinter::Page m_dotPage;
    long m_printableWidthDots = 0;
    long m_printableHeightDots = 0;
    std::string m_jobName;
    int m_job = 0;
    std::unique_ptr<BoundedCupsConnection> m_connection;
    std::unique_ptr<SpoolFile> m_spool;
    std::unique_ptr<PdfDotPrinter> m_pages;
    std::exception_ptr m_failure;
};
