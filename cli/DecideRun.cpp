// The checks of the options together, and what a command line does: write files, a batch,
// labels or print, or list templates.
#include <string>

#include "GatheredOptions.h"
#include "output/labels/LabelSheet.h"

namespace {

// Decides the symbol: --style, else `fallback`. The standard symbol's options do not go
// with the glyphs.
std::optional<UsageError> DecideStyle(Gathered& g, BarcodeStyle fallback) {
    g.options.style = g.style.value_or(fallback);
    if (g.options.style == BarcodeStyle::Glyphs && g.standardOption != nullptr) {
        return UsageError{std::string(g.standardOption) +
                          " goes with the standard symbol, not with the glyphs: "
                          "--style standard"};
    }
    return std::nullopt;
}

// Checks where the codes come from: --serial counts them up in place of -b LIST and of
// CODE, and the options that read LIST's records go with -b.
std::optional<UsageError> DecideSource(const Gathered& g, int operands) {
    if (g.haveSerial) {
        if (g.haveBatch) {
            return UsageError{"--serial and -b exclude each other: the codes come from one"};
        }
        if (operands != 0) {
            return UsageError{"--serial makes the codes: no CODE on the command line"};
        }
        if (g.recordOption != nullptr) {
            return UsageError{std::string(g.recordOption) +
                              " reads the records of LIST: it goes with -b, not with --serial"};
        }
    }
    if (g.options.rows && !g.haveBatch) {
        return UsageError{"--rows picks records of LIST: it goes with -b"};
    }
    return std::nullopt;
}

// Checks the options of the labels' lines of text and of --copies-column together.
std::optional<UsageError> DecideLabelText(const Gathered& g) {
    const LabelOptions& labels = g.labels;
    if (labels.text.empty() && g.textOption != nullptr) {
        return UsageError{std::string(g.textOption) + " shapes the lines of --text: give --text"};
    }
    const bool hasText =
        !labels.text.empty() || (g.options.style == BarcodeStyle::Standard && g.options.look.text);
    if (!labels.font.empty() && !hasText) {
        return UsageError{"--font sets the labels' text, and these labels have none: give --text"};
    }
    if (!g.haveBatch) {
        if (labels.copiesColumn > 0) {
            return UsageError{"--copies-column takes each code's labels from a field of LIST: it "
                              "goes with -b"};
        }
        for (const TextPattern& line : labels.text) {
            if (line.TakesListLine()) {
                return UsageError{"--text: {1}, {2} ... and {line} take a list line's fields "
                                  "and number: they go with -b"};
            }
        }
    }
    if (labels.copiesColumn > 0 && g.copiesGiven) {
        return UsageError{"--copies and --copies-column exclude each other"};
    }
    return std::nullopt;
}

// A command line with --template, --template-file or --media: the codes (CODE or -b LIST)
// go onto labels, whose pages go to -o FILE.pdf, to the printer with -p, or to both.
std::variant<CliOptions, UsageError> DecideLabels(Gathered g, int operands, char* operand) {
    CliOptions& options = g.options;
    LabelOptions& labels = g.labels;
    if (!labels.media.empty() && (!labels.templateName.empty() || !labels.templateFile.empty())) {
        return UsageError{"--media and --template or --template-file exclude each other"};
    }
    if (auto error = DecideStyle(g, BarcodeStyle::Standard)) {
        return *error;
    }
    if (!g.haveOutput && !options.print) {
        return UsageError{"say where the labels go: -o FILE.pdf, -p or both"};
    }
    if (g.haveDirectory || g.options.name) {
        return UsageError{std::string(g.haveDirectory ? "-d" : "--name") +
                          " names files of single barcodes; labels go to -o FILE.pdf or -p"};
    }
    if (g.colorOption != nullptr) {
        return UsageError{std::string(g.colorOption) +
                          " does not go with labels: they are printed and written black"};
    }
    if (g.size.scale) {
        return UsageError{"--scale does not go with labels: --xdim sets the narrow bar"};
    }
    if (g.size.dpi && !g.haveOutput) {
        return UsageError{"--dpi lays the labels' PDF on a printer's dots: it goes with -o "
                          "FILE.pdf (printing uses the printer's own resolution)"};
    }
    if (g.haveOutput && g.format.value_or(ImageFormatOfPath(options.output)) != ImageFormat::Pdf) {
        return UsageError{"label pages are written as PDF: -o FILE.pdf (or -f pdf)"};
    }
    if (auto error = DecideLabelText(g)) {
        return *error;
    }
    if (g.haveBatch || g.haveSerial) {
        if (operands != 0) {
            return UsageError{"a batch takes its codes from LIST, not from the command line"};
        }
        options.action = CliAction::WriteBatch;
    } else {
        if (operands != 1) {
            return UsageError{operands == 0 ? "no CODE given" : "more than one CODE given"};
        }
        options.action = CliAction::WriteOne;
        options.code = operand;
    }
    options.writeFiles = false; // no file per code; -o is the labels' PDF
    options.format = ImageFormat::Pdf;
    // The narrow bar and the quiet zone within the limits of a vector page.
    if (SizeChoice size = ChooseOutputSize(ImageFormat::Pdf, g.size); !size.size) {
        return UsageError{std::move(size.error)};
    }
    labels.xdim = g.size.xdimMm;
    labels.dpi = g.size.dpi;
    if (g.quietZoneGiven) {
        labels.quietZone = g.size.quietZone;
    }
    // A serial's labels are known before any is made: a run too long is refused whole.
    if (options.serial && options.serial->count > kMaxRunLabels / labels.copies) {
        return UsageError{"--serial: " + std::to_string(options.serial->count) + " codes of " +
                          std::to_string(labels.copies) + " labels each: " + LongRunMessage()};
    }
    options.labels = std::move(labels);
    options.name = NamePattern::Parse(kDefaultNamePattern).pattern;
    return options;
}

} // namespace

std::variant<CliOptions, UsageError> Decide(Gathered g, int operands, char* operand) {
    CliOptions& options = g.options;
    if (g.help || g.version) {
        options.action = g.help ? CliAction::ShowHelp : CliAction::ShowVersion;
        return options;
    }
    if (g.printerOption != nullptr && !options.print) {
        return UsageError{"--printer only goes with -p"};
    }
    if (g.listTemplates) {
        if (g.haveOutput || g.haveBatch || g.haveSerial || options.print ||
            !g.labels.templateName.empty() || !g.labels.media.empty()) {
            return UsageError{"--list-templates only lists: it takes a WORD and --template-file"};
        }
        if (operands > 1) {
            return UsageError{"--list-templates takes one WORD"};
        }
        options.action = CliAction::ListTemplates;
        options.listWord = operands == 1 ? operand : "";
        if (!g.labels.templateFile.empty()) {
            options.labels = g.labels;
        }
        return options;
    }
    if (auto error = DecideSource(g, operands)) {
        return *error;
    }
    if (!g.labels.templateName.empty() || !g.labels.templateFile.empty() ||
        !g.labels.media.empty()) {
        return DecideLabels(std::move(g), operands, operand);
    }
    if (g.layoutOption != nullptr) {
        return UsageError{std::string(g.layoutOption) +
                          " only goes with --template, --template-file or --media"};
    }
    if (auto error = DecideStyle(g, BarcodeStyle::Glyphs)) {
        return *error;
    }
    if (g.haveOutput && (g.haveBatch || g.haveSerial)) {
        return UsageError{g.haveBatch ? "-o and -b cannot be used together"
                                      : "-o and --serial cannot be used together"};
    }
    if (g.haveBatch || g.haveSerial) {
        if (operands != 0) {
            return UsageError{"a batch takes its codes from LIST, not from the command line"};
        }
        options.action = CliAction::WriteBatch;
        options.writeFiles = !options.print || g.haveDirectory;
    } else {
        if (g.haveDirectory) {
            return UsageError{"-d only goes with -b"};
        }
        if (g.listOption != nullptr) {
            return UsageError{std::string(g.listOption) + " only goes with -b"};
        }
        if (!g.haveOutput && !options.print) {
            return UsageError{"say where to write: -o FILE, -b LIST or -p"};
        }
        if (operands != 1) {
            return UsageError{operands == 0 ? "no CODE given" : "more than one CODE given"};
        }
        options.action = CliAction::WriteOne;
        options.writeFiles = g.haveOutput;
        options.code = operand;
    }
    if (!options.writeFiles && g.fileOption != nullptr) {
        return UsageError{std::string(g.fileOption) +
                          " applies to the files written, and -p alone writes none: give -o "
                          "FILE or -d DIR as well"};
    }

    const bool toFile = options.action == CliAction::WriteOne;
    options.format =
        g.format.value_or(toFile ? ImageFormatOfPath(options.output) : ImageFormat::Bmp);
    SizeChoice size = ChooseOutputSize(options.format, g.size);
    if (!size.size) {
        return UsageError{std::move(size.error)};
    }
    options.size = *size.size;
    options.sizeNote = std::move(size.note);
    if (!options.name) {
        options.name = NamePattern::Parse(kDefaultNamePattern).pattern;
    }
    return options;
}
