#pragma once

#include "CliOptions.h"

// Exit statuses of orvane-cli.
enum ExitStatus : int {
    kExitSuccess = 0,
    kExitFailure = 1, // a file could not be written, or a batch line was refused
    kExitUsage = 2,   // a usage error, or a refused code
};

// Writes the barcode of options.code to options.output.
int WriteOne(const CliOptions& options);

// Writes the barcode of every good line of options.list into options.directory.
int WriteBatch(const CliOptions& options);

// Prints "orvane-cli: message" on standard error.
void Complain(const std::string& message);
