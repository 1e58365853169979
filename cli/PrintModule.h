#pragma once

#include <string>

#include "barcode/BarColor.h"

class QtModule;

// orvane-cli's printing, which lives in the Qt module so that a run without -p loads no
// Qt and no CUPS. The module's Qt session is started the first time something is printed
// and ends with this object.
class PrintModule {
public:
    explicit PrintModule(QtModule& module) : m_module(module) {}
    ~PrintModule();
    PrintModule(const PrintModule&) = delete;
    PrintModule& operator=(const PrintModule&) = delete;

    // Prints the barcode of code, wrapped in "*" when asked, on the default printer. Its
    // messages go to standard error; false when it was not printed, or when the module
    // cannot be loaded.
    bool Print(const std::string& code, bool asterisks, BarColor color);

private:
    bool Open();

    QtModule& m_module;
    void* m_session = nullptr;
    int (*m_printCode)(void*, const char*, int, int) = nullptr;
    void (*m_close)(void*) = nullptr;
};
