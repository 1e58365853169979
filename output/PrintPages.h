#pragma once

#include <string>
#include <vector>

#include "PrinterDevice.h"

class CCode39Symbol;
class Prompts;

// Prints each symbol's barcode on a page of its own, black on white at the size and place
// the Print command gives it, all of them as one job named kPrintJobName: the printer is
// looked up once and the printing system handed one job, not one per code. Every failure
// is shown through `prompts` with the Print command's texts (`notFound` when the printer
// cannot be had) and ends the job unprinted; nothing is printed for an empty symbol.
void PrintBarcodePages(const std::vector<CCode39Symbol>& symbols, Prompts& prompts,
                       PrinterDevice& printer, const std::string& notFound);
