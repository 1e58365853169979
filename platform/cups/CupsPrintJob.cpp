/*
 * Carries one print from the queue lookup to the hand-over. Expected failures become a report and
 * a false return. Once the job has started, an OpenJob guard decides its end: leaving early aborts
 * it, finishing submits it.
 */
#include "CupsPrintJob.h"

#include <new>

#include "CupsPrinter.h"
#include "output/files/FileError.h"

namespace {

// A started job that is dropped unless it was finished, so that every way out of it (a
// failure's return, an exception) cancels it.
class OpenJob {
public:
    explicit OpenJob(CupsPrinter& printer) : m_printer(printer) {}
    OpenJob(const OpenJob&) = delete;
    OpenJob& operator=(const OpenJob&) = delete;
    ~OpenJob() {
        if (m_open) {
            m_printer.Abort();
        }
    }

    bool Finish() {
        // Cleared before the call, so that a Finish that fails or throws is not followed by an
        // Abort from the destructor.
        m_open = false;
        return m_printer.Finish();
    }

private:
    CupsPrinter& m_printer;
    bool m_open = true;
};

} // namespace

bool PrintPages(CupsPrinter& printer, std::size_t pageCount, const LabelPageMaker& pages,
                TextRasterizer* text, const PrintFailureReport& report) {
    const bool found = printer.Find();
    if (pageCount == 0) {
        report(PrintFailure::NoData);
        return false;
    }
    if (!found) {
        report(PrintFailure::NoPrinter);
        return false;
    }
    if (!printer.Start(kPrintJobName, text)) {
        report(PrintFailure::JobNotStarted);
        return false;
    }
    // Made only after Start succeeded, so the refusals above have no job to abort.
    OpenJob job(printer);
    for (std::size_t page = 0; page < pageCount; ++page) {
        try {
            printer.Page(pages(page));
        } catch (const FileError&) {
            report(PrintFailure::NotAccepted);
            return false;
        } catch (const std::bad_alloc&) {
            report(PrintFailure::NoMemory);
            return false;
        }
    }
    if (!job.Finish()) {
        report(PrintFailure::NotAccepted);
        return false;
    }
    return true;
}
