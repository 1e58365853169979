#pragma once

// The entry points of the print module, orvane-cli's printing through Qt and CUPS. They
// are plain C so that orvane-cli, which links neither, can load the module with dlopen
// only when it has something to print. The suffix is the version of this interface: a
// change to any signature or meaning comes with new names.
extern "C" {

// Starts the Qt application that printing needs, without a display and without any of
// orvane-cli's arguments. Returns the session for the calls below.
void* orvane_print_open_v2(void);

// Prints the barcode of the NUL-terminated code, wrapped in "*" when asterisks is not 0,
// in the BarColor numbered color, as the Print command does. Its messages go to standard
// error. Returns 1 when printed, 0 when not.
int orvane_print_code_v2(void* session, const char* code, int asterisks, int color);

// Ends the session of orvane_print_open_v2.
void orvane_print_close_v2(void* session);
}
