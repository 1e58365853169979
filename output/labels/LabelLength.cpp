#include "LabelLength.h"

#include <charconv>
#include <cmath>

#include "LabelError.h"
#include "barcode/TextFields.h"
#include "barcode/TextQuoting.h"

namespace {

// The blanks around a length and its unit.
constexpr std::string_view kBlanks = " \t";

struct Unit {
    std::string_view name;
    double mm;
};

constexpr Unit kUnits[] = {
    {"in", kMmPerInch}, {"mm", 1.0}, {"cm", 10.0}, {"pt", kMmPerPoint}, {"", kMmPerPoint}};

} // namespace

double ParseLabelLength(std::string_view text) {
    const std::string_view written = Trimmed(text, kBlanks);
    const char* begin = written.data();
    const char* end = written.data() + written.size();
    double value = 0;
    const auto [rest, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || !std::isfinite(value)) {
        throw LabelError(Quoted(text, '"') + " is not a length");
    }
    const std::string_view unit = Trimmed({rest, static_cast<std::size_t>(end - rest)}, kBlanks);
    for (const Unit& known : kUnits) {
        if (unit == known.name) {
            // A number below the largest double may still be too large in millimetres.
            const double mm = value * known.mm;
            if (!std::isfinite(mm)) {
                throw LabelError(Quoted(text, '"') + " is too large");
            }
            return mm;
        }
    }
    throw LabelError(Quoted(text, '"') + ": unknown unit " + Quoted(unit, '"') +
                     " (in, mm, cm, pt, or none for points)");
}
