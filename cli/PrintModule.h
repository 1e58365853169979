#pragma once

#include <string>
#include <vector>

struct CliOptions;
class QtModule;

// orvane-cli's printing and label pages, which live in the Qt module so that a run
// without them loads no Qt and no CUPS. The module's Qt session is started the first time
// something is printed and ends with this object.
class PrintModule {
public:
    explicit PrintModule(QtModule& module) : m_module(module) {}
    ~PrintModule();
    PrintModule(const PrintModule&) = delete;
    PrintModule& operator=(const PrintModule&) = delete;

    // Prints the barcodes of the codes, each on a page of its own, as one job on the
    // options' printer (PrinterQueue). Its messages go to standard error; false when
    // nothing was printed, or when the module cannot be loaded.
    bool Print(const std::vector<std::string>& codes, const CliOptions& options);

    // Puts the codes on the labels the options describe, printed and/or written to the
    // options' PDF file. Its messages go to standard error; returns the exit status.
    int Labels(const std::vector<std::string>& codes, const CliOptions& options);

    // Lists the label products that contain the options' word (--list-templates).
    int ListTemplates(const CliOptions& options);

private:
    bool Open();
    template <class Function> Function* Find(const char* name);

    QtModule& m_module;
    void* m_session = nullptr;
};

// The CUPS queue to print on: --printer, else LPDEST, else PRINTER (unless it is "lp", the
// name of old systems' default), as CUPS's own lp does; empty for the default printer.
std::string PrinterQueue(const CliOptions& options);
