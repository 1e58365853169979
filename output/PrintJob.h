#pragma once

#include "PrinterDevice.h"

// A started job of pages that is aborted unless it was ended, so that every way out of a
// command (a failure's return, an exception) cancels it.
class PrintJob {
public:
    explicit PrintJob(PrinterDevice& printer) : m_printer(printer) {}
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;
    ~PrintJob() {
        if (m_open) {
            m_printer.AbortDoc();
        }
    }

    // Ends the job, its pages already ended; false when the printing system refused it.
    bool End() {
        m_open = false;
        return m_printer.EndDoc();
    }

private:
    PrinterDevice& m_printer;
    bool m_open = true;
};
