#pragma once

#include <string>

#include "barcode/BarColor.h"

// orvane-cli's printing, which lives in a module of its own so that a run without -p
// loads no Qt and no CUPS. The module is loaded, and its Qt session started, the first
// time something is printed; the session ends with this object.
class PrintModule {
public:
    PrintModule() = default;
    ~PrintModule();
    PrintModule(const PrintModule&) = delete;
    PrintModule& operator=(const PrintModule&) = delete;

    // Prints the barcode of code, wrapped in "*" when asked, on the default printer. Its
    // messages go to standard error; false when it was not printed, or when the module
    // cannot be loaded.
    bool Print(const std::string& code, bool asterisks, BarColor color);

private:
    bool Load();

    void* m_session = nullptr;
    int (*m_printCode)(void*, const char*, int, int) = nullptr;
    void (*m_close)(void*) = nullptr;
};
