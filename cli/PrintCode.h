#pragma once

#include "barcode/BarColor.h"

class CCode39Symbol;

// Prints the symbol on the default printer through the dialog's Print command: one job,
// black on white whatever the colour. Its messages go to standard error; false when it
// failed. Needs the Qt session of GuiSession.
bool PrintCode(const CCode39Symbol& symbol, BarColor color);
