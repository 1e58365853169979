#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "barcode/BarcodeSymbol.h"
#include "output/labels/LabelBarcodes.h"

// The barcodes of a run of labels from codes that the test knows to be valid in the
// options' style; a refusal fails the test.
inline LabelBarcodes RunBarcodes(std::initializer_list<const char*> codes,
                                 const SymbolOptions& options, const StandardLook& look = {}) {
    LabelBarcodes barcodes(options, look);
    for (const char* code : codes) {
        SymbolMaking making = MakeSymbol(code, options);
        EXPECT_TRUE(making.symbol) << making.refusal;
        if (making.symbol) {
            barcodes.Add(*making.symbol);
        }
    }
    return barcodes;
}

// The same in the glyph style, with the asterisks (an empty code taken, as "**").
inline LabelBarcodes GlyphBarcodes(std::initializer_list<const char*> codes) {
    return RunBarcodes(codes, {SymbolStyle::Glyphs, true, {}, true});
}

// The same in the standard style.
inline LabelBarcodes StandardBarcodes(std::initializer_list<const char*> codes,
                                      const StandardOptions& options = {},
                                      const StandardLook& look = {}) {
    return RunBarcodes(codes, {SymbolStyle::Standard, false, options, false}, look);
}
