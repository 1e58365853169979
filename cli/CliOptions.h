#pragma once

#include <string>
#include <variant>

#include "barcode/BarColor.h"

enum class CliAction { WriteOne, WriteBatch, ShowHelp, ShowVersion };

struct CliOptions {
    CliAction action = CliAction::WriteOne;
    bool asterisk = false;
    BarColor color = BarColor::Black;
    std::string output;          // -o: a file, or "-" for standard output
    std::string code;            // the one code of -o or -p
    std::string list;            // -b: a file of codes, or "-" for standard input
    std::string directory = "."; // -d: where a batch writes its files
    bool writeFiles = true;      // -o, or -b without -p, or -b with -p and -d
    bool print = false;          // -p: print each barcode on the default printer
    bool sync = false;           // --sync: flush each file of a batch to disk
};

// A command line that cannot be run, and why.
struct UsageError {
    std::string message;
};

std::variant<CliOptions, UsageError> ParseCliOptions(int argc, char* argv[]);

// The color names of -c, in any letter case.
bool ParseBarColor(const std::string& name, BarColor& color);

extern const char* const kUsage;
extern const char* const kHelp;
