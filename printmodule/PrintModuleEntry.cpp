#include "PrintModule.h"

#include "platform/files/SignalCleanup.h"
#include "platform/qt/QtPrinterDevice.h"

#define ORVANE_EXPORT __attribute__((visibility("default")))

extern "C" {

ORVANE_EXPORT void* orvane_printer_new_v1(void) {
    // The module has a copy of the signal cleanup of its own, which must know of the print
    // job's spool file; its handlers hand over to the program's.
    InstallSignalCleanup();
    return static_cast<PrinterDevice*>(new QtPrinterDevice);
}

ORVANE_EXPORT void orvane_printer_delete_v1(void* printer) {
    delete static_cast<PrinterDevice*>(printer);
}
}
