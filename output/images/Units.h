#pragma once

#include <cmath>
#include <string>

// The units lengths are given and drawn in, each defined once.
inline constexpr double kMmPerInch = 25.4;
inline constexpr double kPointsPerInch = 72.0;
inline constexpr double kMmPerPoint = kMmPerInch / kPointsPerInch;
inline constexpr double kPointsPerMm = kPointsPerInch / kMmPerInch;

// Millimetres as dots of a printer of `dpi` dots per inch, and back.
inline double MmToDots(double mm, int dpi) { return mm * dpi / kMmPerInch; }
inline double DotsToMm(double dots, int dpi) { return dots * kMmPerInch / dpi; }

// A length for a message, in millimetres with at most `decimals` decimals, no trailing
// zeros: "66.68", "25.4", "3".
std::string FormatMm(double mm, int decimals = 2);

// Writes `value` at `at` with `decimals` decimals, without the zeros that end them nor a
// point left bare ("2.5", "13.3333", "25"); the end of what it wrote, or null when it does
// not fit before `end`. Infinities and NaN are written as to_chars writes them.
char* PutDecimals(char* at, char* end, double value, int decimals);
