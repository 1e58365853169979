#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "barcode/BarcodeSymbol.h"

struct CliOptions;

// The symbol the options ask for, an empty code taken when `emptyAllowed`.
SymbolOptions SymbolOptionsOf(const CliOptions& options, bool emptyAllowed = false);

// A code made into the symbol of the options' style, or why it cannot be.
struct CheckedCode {
    std::string code;                    // as the symbol encodes it
    bool upperCased = false;             // lower case letters were taken as capitals
    std::optional<std::string> refusal;  // why the code cannot be made, when it cannot
    std::optional<BarcodeSymbol> symbol; // the code's symbol, unless refused
};

// Makes a code into the options' symbol (MakeSymbol). The glyphs take 0 to 18 digits, an
// empty code only when `emptyAllowed` (with the asterisks it still gives a symbol); a
// character that the standard symbol has is refused naming --style standard. The standard
// symbol takes what CheckStandardCode takes.
CheckedCode CheckCode(std::string_view code, const CliOptions& options, bool emptyAllowed);

// Says on standard error, once per run and not with -q, that lower case letters were taken
// as capitals. Called as each such code is made; a list's code with its list and line
// ("LIST:LINE: note: ..."), and whether that is the list's first record, which a
// forgotten --skip-header makes a code.
struct ListPlace {
    std::string list;
    long line = 0;
    bool firstRecord = false;
};
void NoteUpperCased(const CliOptions& options, const ListPlace* place = nullptr);
