#include "StandardBars.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Code39Table.h"

ElementWidths WholeElementWidths(int narrow, double ratio) {
    const long wide = std::lround(ratio * narrow);
    return {static_cast<double>(narrow),
            static_cast<double>(std::clamp(wide, std::lround(kMinRatio * narrow),
                                           std::lround(kMaxRatio * narrow)))};
}

double StandardSymbolWidth(std::size_t characters, const ElementWidths& widths) {
    const auto n = static_cast<double>(characters);
    return n * (3 * widths.wide + 6 * widths.narrow) + (n - 1) * widths.narrow;
}

SymbolBars LayStandardBars(std::string_view characters, const ElementWidths& widths) {
    SymbolBars laid;
    laid.bars.reserve(characters.size() * kBarsPerCharacter);
    double x = 0;
    for (const char c : characters) {
        if (x > 0) {
            x += widths.narrow; // the gap between two characters
        }
        const Code39Pattern* found = FindCode39Pattern(c);
        if (found == nullptr) {
            throw std::invalid_argument("a symbol character that Code 39 does not have");
        }
        const Code39Pattern& pattern = *found;
        for (std::size_t i = 0; i < pattern.elements.size(); ++i) {
            const double width = pattern.elements[i] == '1' ? widths.wide : widths.narrow;
            if (i % 2 == 0) {
                laid.bars.push_back({x, width});
            }
            x += width;
        }
    }
    laid.width = x;
    return laid;
}
