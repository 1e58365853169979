#include "PrintCode.h"

#include "CliPanel.h"
#include "StderrPrompts.h"
#include "output/PrintBarcode.h"
#include "platform/QtPrinterDevice.h"

bool PrintCode(const CCode39Symbol& symbol, BarColor color) {
    CliPanel panel(symbol, color);
    StderrPrompts prompts;
    QtPrinterDevice printer;
    PrintBarcode(panel, prompts, printer);
    return !prompts.Failed();
}
