#pragma once

#include <exception>
#include <string>

#include "cli/PageServices.h"
#include "output/commands/PrintPages.h"
#include "platform/cups/CupsPrinter.h"

// What a run of the page module says about its files and its prints.

// Why a file or cairo failed a step, when one did; the message, or empty.
std::string FailureText(std::exception_ptr failure, const std::string& path);

// Tells why a print on `printer` failed: what the printer found out where it knows more
// (the print server out of reach, the queue's media, how the job came out, the spool
// file), else the words every print uses; a queue asked for by name that is not there is
// named.
PrintFailureReport ReportTo(const CupsPrinter& printer, const PageTargets& targets);

// The exit status of a print that did not print on `printer`, after its report: 2 when
// the queue has no medium for it (nothing was sent), else 1. Says why cairo failed a step,
// when it did.
int PrintFailed(const CupsPrinter& printer);

// Says, unless quiet, where the job printed.
void TellPrinted(const CupsPrinter& printer, const PageTargets& targets);
