#pragma once

#include <cstddef>
#include <vector>

#include "PageServices.h"
#include "output/labels/LabelJob.h"

struct CliOptions;

// Where the options send their pages: -o (the labels' PDF file), -p and --printer, -q.
PageTargets PageTargetsOf(const CliOptions& options);

// The run of labels that the options describe (they have labels), without its codes yet:
// the media, the symbol and its look, the lines of text, skip, copies and --dpi.
LabelJob LabelJobFor(const CliOptions& options);

// Adds a code to the job: its symbol, its line in the list (none for a CODE), its labels
// with --copies-column, and its lines of text.
void AddToJob(LabelJob& job, const BarcodeSymbol& symbol, std::optional<long> listLine,
              std::size_t copies, const std::vector<LabelLine>& lines, const CliOptions& options);
