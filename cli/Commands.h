#pragma once

#include <string>
#include <string_view>

#include "CliOptions.h"

class PagesModule;

// Exit statuses of orvane-cli.
enum ExitStatus : int {
    kExitSuccess = 0,
    kExitFailure = 1, // a file not written, a batch line refused, the list not readable
    kExitUsage = 2,   // a usage error, or a refused code
};

// Writes the barcode of options.code to options.output; with -p prints it; with labels
// puts it on them. PDF files, printing and labels go through `pages`.
int WriteOne(const CliOptions& options, PagesModule& pages);

// Writes the barcode of every good line of options.list into options.directory; with -p
// prints them all as one job; with labels puts them on labels.
int WriteBatch(const CliOptions& options, PagesModule& pages);

// The text as a message shows it: every control character and every byte that is no UTF-8
// written as \xNN, so that a message never sends a terminal anything but text.
std::string Printable(std::string_view text);

// Prints "orvane-cli: message" on standard error, Printable.
void Complain(const std::string& message);

// Prints "LIST:LINE: message" on standard error, Printable: what a record of a list gave.
void ComplainAbout(const std::string& list, long line, const std::string& message);

// Says on standard error, once per run and not with -q, that a barcode of the glyphs made
// without -a has no start/stop characters and cannot be scanned. Called as each barcode is
// made; silent with -a and for the standard symbol, which always has them.
void WarnIfUnscannable(const CliOptions& options);
