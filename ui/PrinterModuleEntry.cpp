#include "PrinterModuleEntry.h"

#include "platform/QtPrinterDevice.h"

#define ORVANE_EXPORT __attribute__((visibility("default")))

extern "C" {

ORVANE_EXPORT void* orvane_printer_new_v1(void) {
    return static_cast<PrinterDevice*>(new QtPrinterDevice);
}

ORVANE_EXPORT void orvane_printer_delete_v1(void* printer) {
    delete static_cast<PrinterDevice*>(printer);
}
}
