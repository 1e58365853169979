#pragma once

#include <cstddef>
#include <functional>

#include "output/commands/PrintJob.h"
#include "output/labels/LabelPage.h"

class CupsPrinter;
class TextRasterizer;

// Page `page` (from 0) of a job, laid in the printer's dots.
using LabelPageMaker = std::function<LabelPage(std::size_t page)>;

// Prints `pageCount` pages on `printer` as one job, in the order every print meets its
// failures: asks for the printer first, also when there is nothing to print; then refuses
// an empty job and a missing printer; starts the job kPrintJobName, draws each page (its
// text through `text`) and hands the job over. A failure is reported while the job is
// open, then the job dropped: NoData, NoPrinter, JobNotStarted, NoMemory when a page's
// dots cannot be had, NotAccepted when the spool file or the printing system fails (the
// printer's Problem then says why). True when the job printed. Throws what making a page
// and the rasterizer throw, the job dropped.
bool PrintPages(CupsPrinter& printer, std::size_t pageCount, const LabelPageMaker& pages,
                TextRasterizer* text, const PrintFailureReport& report);
