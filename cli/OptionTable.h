#pragma once

#include <limits>
#include <span>
#include <string>

// The options of orvane-cli, one row each: what getopt takes, what --help says, and how a
// shell completes them. --help (and the man page made from it) and the bash and zsh
// completion are all made from these rows.

// Long options without a short letter take keys beyond any character.
enum OptionKey : int {
    kOptionSync = 256,
    kOptionScale,
    kOptionXdim,
    kOptionDpi,
    kOptionQuietZone,
    kOptionColumn,
    kOptionSkipHeader,
    kOptionName,
    kOptionTemplate,
    kOptionTemplateFile,
    kOptionListTemplates,
    kOptionMedia,
    kOptionSkip,
    kOptionCopies,
    kOptionPrinter,
    kOptionStyle,
    kOptionCheck,
    kOptionFullAscii,
    kOptionRatio,
    kOptionHeight,
    kOptionNoText,
    kOptionText,
    kOptionTextBelow,
    kOptionTextSize,
    kOptionFont,
    kOptionCopiesColumn,
    kOptionRows,
    kOptionSerial,
};

// The most threads -j gives a batch.
inline constexpr int kMaxJobs = 64;

// The values an option takes, both ends among them.
struct Range {
    bool given = false; // whether the option has one
    double least = 0;
    double most = std::numeric_limits<double>::infinity(); // infinity: no upper end
};
constexpr Range Within(double least, double most) { return {true, least, most}; }
constexpr Range From(double least) { return {true, least}; }

// The part of --help an option's line stands in, in this order.
enum class HelpPart { Files, Symbol, Labels, End };

// How a shell completes an option's value.
enum class ValueKind {
    Free,          // anything: nothing is offered
    Words,         // one of `words`
    Files,         // a file
    Folders,       // a folder
    TemplateFiles, // an XML file
    Templates,     // an installed label product, as --list-templates lists them
    Fonts,         // an installed font family
    Printers,      // a CUPS queue
};

struct OptionRow {
    int key = 0;                      // the short letter, or an OptionKey
    const char* name = nullptr;       // the long name, without "--"
    const char* argument = nullptr;   // what --help calls its value; none when it shows none
    bool takesValue = false;          // getopt takes a value (--list-templates' WORD is none)
    Range range = {};                 // of its value, where there is one
    HelpPart part = HelpPart::Files;  // where --help shows it
    const char* help = nullptr;       // its lines in --help, '\n' between them
    const char* labelsHelp = nullptr; // its lines among the labels' options, if it has them
    const char* summary = nullptr;    // a line's worth, as zsh shows it beside the option
    ValueKind values = ValueKind::Free;
    const char* words = nullptr;     // ValueKind::Words: the values offered, blank-separated
    const char* valueName = nullptr; // what the value is, as zsh names it
    const char* excludes = nullptr;  // the options it goes not with, blank-separated
    bool repeats = false;            // it may be given more than once
};

// Every option, in the order --help shows them.
std::span<const OptionRow> OptionTable();

// The row of `key`; none for a key no option has.
const OptionRow* FindOption(int key);

// The short letter of an option, 0 when it has none.
char ShortName(const OptionRow& option);

// The usage lines, and the text that --help shows after them and an empty line.
extern const char* const kUsage;
std::string HelpText();
