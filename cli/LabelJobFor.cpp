#include "LabelJobFor.h"

#include "CliOptions.h"
#include "CodeCheck.h"

PageTargets PageTargetsOf(const CliOptions& options) {
    return {options.output, options.print, options.printer, options.quiet};
}

LabelJob LabelJobFor(const CliOptions& options) {
    const LabelOptions& labels = *options.labels;
    LabelJob job;
    job.media = {labels.templateName, labels.templateFile, labels.media};
    job.source.listName = options.list == "-" ? "(standard input)" : options.list;
    job.source.codes = LabelBarcodes(SymbolOptionsOf(options), options.look);
    job.request.skip = labels.skip;
    job.request.copies = labels.copies;
    job.request.xdim = labels.xdim;
    job.request.quietZone = labels.quietZone;
    job.request.text = {labels.text.size(), labels.textBelow, labels.textSizePt, labels.font};
    job.dpi = labels.dpi;
    return job;
}

void AddToJob(LabelJob& job, const BarcodeSymbol& symbol, std::optional<long> listLine,
              std::size_t copies, const std::vector<LabelLine>& lines, const CliOptions& options) {
    job.source.codes.Add(symbol);
    if (listLine) {
        job.source.listLines.push_back(*listLine);
    }
    if (options.labels->copiesColumn > 0) {
        job.request.copiesOfEach.push_back(copies);
    }
    for (const LabelLine& line : lines) {
        job.source.texts.Add(line);
    }
}
