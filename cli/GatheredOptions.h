#pragma once

#include <optional>
#include <string>
#include <variant>

#include "CliOptions.h"
#include "output/images/OutputSize.h"

// What ParseCliOptions shares between its parts: the options' values gathered as getopt
// gives them (OptionValues.cpp), then checked together (DecideRun.cpp).

// What the options of a command line say, gathered before they are checked together.
struct Gathered {
    CliOptions options;
    bool haveOutput = false;
    bool haveBatch = false;
    bool haveDirectory = false;
    bool help = false;
    bool version = false;
    std::optional<ImageFormat> format;
    SizeOptions size;
    bool quietZoneGiven = false;
    bool listTemplates = false;
    LabelOptions labels;
    // The first label option given that needs a product, and the first that needs -p.
    const char* layoutOption = nullptr;
    const char* printerOption = nullptr;
    // The first option given that only files use, the first that only batches use, and
    // the first that reads the records of LIST.
    const char* fileOption = nullptr;
    const char* listOption = nullptr;
    const char* recordOption = nullptr;
    bool haveSerial = false;
    // --style, and the first option given that only the standard symbol takes.
    std::optional<BarcodeStyle> style;
    const char* standardOption = nullptr;
    bool copiesGiven = false;
    // The first option given that shapes lines of text, which need --text.
    const char* textOption = nullptr;
    // A bar colour other than black, which only files can have.
    const char* colorOption = nullptr;
};

// Why an option's value is refused; empty when it is taken.
using Refusal = std::string;

// Takes the value of the option whose key is `key` (OptionTable.h) into `g`; `value` is
// null for an option that takes none.
Refusal TakeOption(Gathered& g, int key, const char* value);

// Checks what the options say together and decides what is done; `operands` are the
// arguments that are not options, `operand` the first of them.
std::variant<CliOptions, UsageError> Decide(Gathered g, int operands, char* operand);
