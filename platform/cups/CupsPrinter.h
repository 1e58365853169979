#pragma once

#include <cups/cups.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "output/labels/LabelPage.h"

class BoundedCupsConnection;
class DotPdfSink;
class SpoolFile;
class TextRasterizer;

// A CUPS queue as orvane-cli prints on it. The queue is chosen as lp chooses it; its
// resolution and media are asked of CUPS; the pages of a job, laid in its dots, are drawn
// (DotPdfSink) into a PDF on a spool file without a name, their dot (0, 0) on the
// corner of the printable area; the finished PDF is handed to CUPS as one job
// (cupsCreateDestJob, cupsStartDestDocument) with the options that queue takes for that
// page and resolution, and then CUPS is asked how the job came out (WaitForJob): only a
// completed job has printed. Every wait for the server is bounded (BoundedCupsConnection):
// a server that stops answering fails the step instead of holding the program.
class CupsPrinter final : public PageSink {
public:
    // The page of a job of labels, the top-left corner of which is then dot (0, 0).
    struct PageSize {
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
    // ready medium), dot (0, 0) the top-left corner of its printable area.
    CupsPrinter(std::string destination, std::optional<PageSize> page);
    ~CupsPrinter();
    CupsPrinter(const CupsPrinter&) = delete;
    CupsPrinter& operator=(const CupsPrinter&) = delete;

    // Asks CUPS for the queue once; later calls answer the same. True when it was found
    // with a medium for the page.
    bool Find();

    // After Find: the resolution the queue prints at, in dots per inch, across and down,
    // and the size of its pages.
    int Dpi() const { return m_dpi; }
    double PageWidthMm() const { return m_pageWidthMm; }
    double PageHeightMm() const { return m_pageHeightMm; }

    // Opens a job named `jobName` on the queue found: its spool file, the pages' text set
    // through `text`. False when none could be started (Problem says why where the spool
    // file does).
    bool Start(const std::string& jobName, TextRasterizer* text);

    // Draws the job's next page, laid in the queue's dots. Throws FileError when the spool
    // file fails (Problem then says so), std::bad_alloc when the page's dots cannot be had,
    // and what cairo and the rasterizer throw.
    void Page(const LabelPage& page) override;

    // Hands the job over and waits until CUPS says how it came out: true when it printed.
    bool Finish();

    // Drops the open job; nothing of it is handed over.
    void Abort();

    // After Find: what it found, the queue's name, and why its resolution was assumed if
    // it was (empty otherwise).
    Lookup Found() const { return m_lookup; }
    const std::string& QueueName() const { return m_queue; }
    const std::string& Note() const { return m_note; }

    // After Find: the width in dots between the page's left and right
    // margins, what a drawing placed at dot 0 may take without being cut.
    long PrintableWidthDots() const { return m_printableWidthDots; }
    // After Find: the height in dots between the page's top and bottom
    // margins, what a drawing placed at dot 0 may take without being cut.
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
    std::optional<PageSize> m_page;
    std::optional<bool> m_found;
    Lookup m_lookup = Lookup::NoQueue;
    int m_dpi = kAssumedDpi;
    std::string m_note;
    std::string m_problem;
    bool m_acceptingJobs = true;
    std::string m_stateMessage;                                 // the queue's printer-state-message
    std::vector<std::pair<std::string, std::string>> m_options; // the job's options
    std::string m_mediumText; // the medium, as the printed line tells it
    double m_pageWidthMm = 0;
    double m_pageHeightMm = 0;
    long m_originX = 0; // the printable area's corner, in dots from the page's
    long m_originY = 0;
    long m_printableWidthDots = 0;
    long m_printableHeightDots = 0;
    std::string m_jobName;
    int m_job = 0;
    std::unique_ptr<BoundedCupsConnection> m_connection;
    std::unique_ptr<SpoolFile> m_spool;
    std::unique_ptr<DotPdfSink> m_pages;
    std::exception_ptr m_failure;
};
