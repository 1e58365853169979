#pragma once

#include <string>

#include "Units.h"

// The longest side of a page, in millimetres: 200 inches, the most a PDF page may
// measure, and more than any printer's medium. Longer pages are refused.
inline constexpr double kMaxPageSideMm = 5080;

// That limit, for a message: "5080 mm (200 in)".
inline std::string MaxPageSideText() { return FormatMm(kMaxPageSideMm) + " mm (200 in)"; }
