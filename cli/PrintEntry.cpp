#include "PrintEntry.h"

#include "PrintCode.h"
#include "barcode/CCode39Symbol.h"
#include "platform/GuiSession.h"
#include "platform/SignalCleanup.h"

#define ORVANE_EXPORT __attribute__((visibility("default")))

extern "C" {

ORVANE_EXPORT void* orvane_print_open_v2(void) {
    // The spool files are noted in the module's own copy of the registry: its handlers
    // remove them, then hand over to orvane-cli's.
    InstallSignalCleanup();
    return new GuiSession("orvane-cli");
}

ORVANE_EXPORT int orvane_print_code_v2(void* /*session*/, const char* code, int asterisks,
                                       int color) {
    CCode39Symbol symbol;
    symbol.SetAsterisks(asterisks != 0);
    symbol.SetText(code);
    return PrintCode(symbol, static_cast<BarColor>(color)) ? 1 : 0;
}

ORVANE_EXPORT void orvane_print_close_v2(void* session) {
    delete static_cast<GuiSession*>(session);
}
}
