#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "barcode/StandardSymbol.h"

// The standard symbols of codes that the test knows to be valid. A refused code throws
// std::invalid_argument naming the code and the refusal, which fails the test that asked.
inline std::vector<StandardSymbol> StandardSymbols(std::initializer_list<const char*> codes,
                                                   const StandardOptions& options = {}) {
    std::vector<StandardSymbol> symbols;
    for (const char* code : codes) {
        StandardEncoding encoding = EncodeStandard(code, options);
        if (!encoding.symbol) {
            throw std::invalid_argument("code \"" + std::string(code) +
                                        "\" refused: " + encoding.refusal);
        }
        symbols.push_back(*encoding.symbol);
    }
    return symbols;
}
