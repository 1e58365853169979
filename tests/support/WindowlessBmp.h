#pragma once

#include <string>

#include "Bytes.h"
#include "barcode/BarColor.h"

// The BMP file that the windowless pipeline writes for a code: what the dialog's Save and
// orvane-cli must give for it too.
Bytes WindowlessBmp(const std::string& code, bool asterisks, BarColor color);
