#include "CodeCheck.h"
#include "Commands.h"
#include "LabelFont.h"
#include "LabelJobFor.h"
#include "PagesModule.h"
#include "WriteImageFile.h"

namespace {

// The code on labels, with the lines of --text, which take no list line here.
int PutOnLabels(const BarcodeSymbol& symbol, const CliOptions& options, PagesModule& pages) {
    if (const int font = CheckLabelFont(options, pages); font != kExitSuccess) {
        return font;
    }
    const std::string& code = symbol.Code();
    std::vector<LabelLine> lines;
    const auto noField = [](int) { return FieldResult{}; };
    for (const TextPattern& pattern : options.labels->text) {
        std::string error;
        lines.push_back(*pattern.Fill(code, 0, noField, error));
    }
    if (const std::string missing = MissingCharacterOf(options, pages, code, lines);
        !missing.empty()) {
        Complain(missing);
        return kExitUsage;
    }
    LabelJob job = LabelJobFor(options);
    AddToJob(job, symbol, std::nullopt, 1, lines, options);
    return pages.Labels(job, options);
}

} // namespace

int WriteOne(const CliOptions& options, PagesModule& pages) {
    // Printing alone leaves an empty code to the Print command, which says there is no data.
    const bool printOnly = options.print && !options.writeFiles && !options.labels;
    const CheckedCode checked = CheckCode(options.code, options, options.asterisk || printOnly);
    if (checked.refusal) {
        Complain(*checked.refusal);
        return kExitUsage;
    }
    if (checked.upperCased) {
        NoteUpperCased(options);
    }
    if (!checked.code.empty()) {
        WarnIfUnscannable(options);
    }
    if (options.writeFiles) {
        if (const std::string refusal = PageRefusalFor(options, *checked.symbol);
            !refusal.empty()) {
            Complain(refusal);
            return kExitUsage;
        }
        // One file asked for by name is meant to last, as an editor's save is.
        if (const auto failure = WriteImageFile(options.output, *checked.symbol,
                                                ImageOptionsFor(options, checked.code),
                                                {pages, pages}, SyncToDisk::Yes)) {
            Complain(*failure);
            return kExitFailure;
        }
    }
    if (options.labels) {
        return PutOnLabels(*checked.symbol, options, pages);
    }
    return options.print ? pages.PrintCodes({*checked.symbol}, options) : kExitSuccess;
}
