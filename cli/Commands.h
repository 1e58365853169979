#pragma once

#include "CliOptions.h"

class PrintModule;

// Exit statuses of orvane-cli.
enum ExitStatus : int {
    kExitSuccess = 0,
    kExitFailure = 1, // a file not written, a batch line refused, the list not readable
    kExitUsage = 2,   // a usage error, or a refused code
};

// Writes the barcode of options.code to options.output; with -p prints it through printing.
int WriteOne(const CliOptions& options, PrintModule& printing);

// Writes the barcode of every good line of options.list into options.directory; with -p
// prints each through printing.
int WriteBatch(const CliOptions& options, PrintModule& printing);

// Prints "orvane-cli: message" on standard error.
void Complain(const std::string& message);
