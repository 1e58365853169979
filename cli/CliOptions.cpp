#include "CliOptions.h"

#include <getopt.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <string>
#include <string_view>
#include <vector>

const char* const kUsage =
    "Usage: orvane-cli [OPTION]... -o FILE CODE\n"
    "       orvane-cli [OPTION]... -b LIST [-d DIR]\n"
    "       orvane-cli [OPTION]... -p [-o FILE] CODE\n"
    "       orvane-cli [OPTION]... -p -b LIST [-d DIR]\n"
    "       orvane-cli [OPTION]... [-p] --serial FIRST..LAST [-d DIR]\n"
    "       orvane-cli [OPTION]... --template NAME -o FILE.pdf|-p CODE|-b LIST\n"
    "       orvane-cli [OPTION]... --media WxH -o FILE.pdf|-p CODE|-b LIST\n"
    "       orvane-cli --list-templates [WORD]\n"
    "       orvane-cli -h | --help        orvane-cli -V | --version\n";

const char* const kHelp =
    "Writes Code 39 barcodes as BMP, PNG, SVG or PDF files, or on labels, or prints them.\n"
    "\n"
    "  -a, --asterisk         glyphs: wrap the code in the start/stop character '*',\n"
    "                         without which no scanner reads it (a warning says so)\n"
    "  -c, --color COLOR      bar colour: black (default), red, green or blue, in any\n"
    "                         letter case; files only (printed pages and labels are\n"
    "                         black); in a BMP, colour table entry 0\n"
    "  -o, --output FILE      write the barcode of CODE to FILE ('-': standard output,\n"
    "                         which must not be a terminal)\n"
    "  -f, --format FORMAT    bmp, png, svg or pdf; default: FILE's extension in any\n"
    "                         case, else bmp (also for -o -); in a batch, the files'\n"
    "                         extension\n"
    "      --scale N          each pixel N x N pixels (1 to 100); in SVG and PDF, N\n"
    "                         times the printed size (21.3/192 mm a pixel)\n"
    "      --xdim MM          the narrow bar in millimetres (0.01 to 25.4): exact in SVG\n"
    "                         and PDF; in BMP and PNG round(MM x dpi / 25.4) whole dots\n"
    "                         of --dpi, at least 1, with a note when more than 10 % off\n"
    "      --dpi N            dots per inch of the printer (50 to 4800), for --xdim; a\n"
    "                         PNG records it\n"
    "      --quiet-zone N     white of N narrow bars left and right (0 to 100, default\n"
    "                         0); scanners want 10\n"
    "  -b, --batch LIST       read codes from LIST, one per line ('-': standard input),\n"
    "                         and write each to DIR/CODE.bmp (or .png, .svg, .pdf)\n"
    "  -d, --directory DIR    folder for the batch's files (default '.'), made if missing\n"
    "      --column N         take the code from field N of each line of LIST, its\n"
    "                         fields separated by tabs, semicolons or commas (the first\n"
    "                         line with one of them decides, in that order); a field\n"
    "                         may stand in double quotes (\"\" is a quote)\n"
    "      --skip-header      skip the first line of LIST that is not blank\n"
    "      --rows SPEC        make only these records of LIST, counted after the header:\n"
    "                         5, 11-40 or 1-3,9 (records past its end are none)\n"
    "      --serial FIRST..LAST  instead of LIST, the codes from FIRST to LAST: the\n"
    "                         number at the end of FIRST counted up in its width\n"
    "                         (IT-00001..IT-00300; 9 is followed by 10), each made\n"
    "                         as a code of LIST is; {line} is its place in the run\n"
    "      --name PATTERN     name the batch's files by PATTERN, in which {code} is the\n"
    "                         code and {line} its line in LIST (default {code}); the\n"
    "                         format's extension is added; a PATTERN with '/' is refused\n"
    "      --sync             flush each file of a batch to disk before it takes its\n"
    "                         name, as -o FILE always does (slower)\n"
    "  -j, --jobs N           make the batch's files on N threads (1 to 64); default:\n"
    "                         one a core, at most 4; printing and PDF use one\n"
    "  -p, --print            print the barcodes on the default printer, black on\n"
    "                         white, a page per code at the top left of the printable\n"
    "                         area of the medium it holds, all in one job, each pixel\n"
    "                         21.3/192 mm in whole dots of the printer (at least one: 1\n"
    "                         at 203 and 300 dpi, 3 at 600); a code whose barcode is\n"
    "                         wider or higher than what the page prints is refused\n"
    "                         before anything prints (with -b, a bad line); with -b,\n"
    "                         files are written only if -d is given as well; once the\n"
    "                         job has printed, says where on standard error (unless -q)\n"
    "      --printer QUEUE    print on the CUPS queue QUEUE (or QUEUE/INSTANCE) instead\n"
    "                         of the default\n"
    "\n"
    "The symbol: the glyphs (24 x 100 pixels a digit, the default for files and -p)\n"
    "or the standard Code 39 symbol (the default on labels):\n"
    "      --style STYLE      glyphs or standard\n"
    "      --check            standard: add the modulo 43 check character before the\n"
    "                         stop character; the human-readable line shows it\n"
    "      --full-ascii       standard: encode any ASCII character as Full ASCII pairs\n"
    "                         (+A for a, /A for !, $A for control-A); the line shows\n"
    "                         the code as given, control characters as ^A\n"
    "      --ratio R          standard: wide elements R narrow ones (2.0 to 3.0,\n"
    "                         default 3.0), as near as whole pixels or dots allow and\n"
    "                         never outside 2.0 to 3.0\n"
    "      --height MM        standard: the bars' height, 5 to 1000 (default 15 % of\n"
    "                         the width, at least 6.35 mm; on labels, what the label\n"
    "                         leaves)\n"
    "      --no-text          standard: no human-readable line below the bars\n"
    "\n"
    "Labels: each code on the next label of a sheet or roll, centred with a quiet zone\n"
    "of 10 narrow bars, as one PDF (-o FILE.pdf) and/or one print job (-p), in the\n"
    "standard symbol unless --style glyphs (digit codes, with -a for the asterisks):\n"
    "      --template NAME    a label product of the installed gLabels template files,\n"
    "                         such as \"Avery 5160\" (case and blanks do not matter);\n"
    "                         an unknown NAME is answered with the closest ones\n"
    "      --template-file FILE  the label sheet described in FILE, in the same format\n"
    "                         (with --template NAME when FILE describes several)\n"
    "      --list-templates [WORD]  list the label products whose brand, part or\n"
    "                         description contains WORD, one a line, and exit\n"
    "      --media WxH        a roll of single labels of that size, one per page:\n"
    "                         50x25mm, 2x1in (units mm, cm, in, pt)\n"
    "      --skip N           start after N labels of a partly used sheet\n"
    "      --copies N         put each code on N labels in a row\n"
    "      --copies-column N  put each code on as many labels as field N of its line\n"
    "                         of LIST says (0 skips the line); not with --copies\n"
    "      --text LINE        a line of text on each label, above the barcode (up to 6,\n"
    "                         in order): {1}, {2} ... the fields of the code's line of\n"
    "                         LIST, {code} the code, {line} its line number, {n} the\n"
    "                         label's number in the run, {{ and }} braces\n"
    "      --text-below       the lines of text under the barcode\n"
    "      --text-size PT     each line at the largest size up to PT points (5 to 200,\n"
    "                         default 10) that fits the label's width, at least 5 (a\n"
    "                         longer line is cut, with a note)\n"
    "      --font FAMILY      the font family of the labels' text and the barcode's\n"
    "                         line (default DejaVu Sans), in any letter case: an\n"
    "                         installed one, as fc-list : family lists them\n"
    "      --xdim MM          the narrow bar (default: the widest up to 0.25 mm with\n"
    "                         which the barcode fits its label; in whole printer dots)\n"
    "      --dpi N            lay the PDF's pages on the dots of a printer of N dots per\n"
    "                         inch, exactly as they would print on it (default: exact\n"
    "                         millimetres); printing always uses the printer's own\n"
    "      --quiet-zone N     narrow bars of white left and right (default 10)\n"
    "\n"
    "  -q, --quiet            no warning about -a, no note on rounding or on lower case\n"
    "                         letters, no progress\n"
    "  -h, --help             show this help and exit\n"
    "  -V, --version          show the version and exit\n"
    "\n"
    "With the glyphs a code is 0 to 18 digits; an empty code needs -a. The standard\n"
    "symbol always has its start and stop characters (-a changes nothing) and takes 1\n"
    "to 80 characters: 0-9, A-Z, space and - . $ / + % (lower case letters are taken\n"
    "as capitals, with a note), or with --full-ascii any ASCII character. A list is\n"
    "read as UTF-8, or as UTF-16 after its byte-order mark (a spreadsheet's \"Unicode\n"
    "text\"). In a list, a byte-order mark, blanks and tabs around a code and CRLF line\n"
    "ends are ignored; with --column, --copies-column or fields in --text it is CSV\n"
    "(RFC 4180), whose quoted fields may hold separators, quotes (\"\") and line breaks.\n"
    "A bad line, a repeated code and a file name made before are reported as\n"
    "LIST:LINE: message (the line a record starts on), and skipped. Lines of text are\n"
    "UTF-8; a line without a field that --text or --copies-column takes, or with a\n"
    "character that the font lacks, is a bad line. Labels from a list that gives none\n"
    "are not made: the run fails and FILE is not written.\n"
    "An SVG or PDF page, and a template's paper or label, is at most 5080 mm (200 in)\n"
    "wide and tall; a template whose labels overlap by more than 1 mm is refused.\n"
    "Exit status: 0 success, 1 a file could not be written, a barcode could not be\n"
    "printed, a batch line was refused, the list could not be read or gave no labels\n"
    "or pages to make, 2 a usage error (a value beyond its limit too) or a refused\n"
    "code; for labels, 2 also when the product, the template file, the layout or the\n"
    "barcode's fit on the label cannot be used, before anything is made, or when a\n"
    "list passes 1000000 labels.\n"
    "\n"
    "Printing asks CUPS for the queue's resolution and lays every bar on its dots; it\n"
    "refuses (exit 2) a page the queue has no medium for, naming the sizes it has, and\n"
    "waits for CUPS to say the job printed: one cancelled, aborted, stopped, held or\n"
    "left in a paused queue is exit 1 with the printer's reason.\n"
    "Environment: without --printer, LPDEST, else PRINTER (unless it is 'lp'), else the\n"
    "lpoptions' default names the queue, as for CUPS's lp; else CUPS's default printer\n"
    "is used. ORVANE_PRINT_TIMEOUT: seconds (1 to 30, default 30) to wait for the print\n"
    "server at each step.\n";

bool ParseBarColor(const std::string& name, BarColor& color) {
    static constexpr std::array<std::pair<std::string_view, BarColor>, 4> kNames{{
        {"black", BarColor::Black},
        {"red", BarColor::Red},
        {"green", BarColor::Green},
        {"blue", BarColor::Blue},
    }};
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& [text, value] : kNames) {
        if (lower == text) {
            color = value;
            return true;
        }
    }
    return false;
}

namespace {

// What the options of a command line say, gathered before they are checked together.
struct Gathered {
    CliOptions options;
    bool haveOutput = false;
    bool haveBatch = false;
    bool haveDirectory = false;
    bool help = false;
    bool version = false;
    std::optional<ImageFormat> format;
    SizeOptions size;
    bool quietZoneGiven = false;
    bool listTemplates = false;
    LabelOptions labels;
    // The first label option given that needs a product, and the first that needs -p.
    const char* layoutOption = nullptr;
    const char* printerOption = nullptr;
    // The first option given that only files use, the first that only batches use, and
    // the first that reads the records of LIST.
    const char* fileOption = nullptr;
    const char* listOption = nullptr;
    const char* recordOption = nullptr;
    bool haveSerial = false;
    // --style, and the first option given that only the standard symbol takes.
    std::optional<BarcodeStyle> style;
    const char* standardOption = nullptr;
    bool copiesGiven = false;
    // The first option given that shapes lines of text, which need --text.
    const char* textOption = nullptr;
    // A bar colour other than black, which only files can have.
    const char* colorOption = nullptr;
};

// Why an option's value is refused; empty when it is taken.
using Refusal = std::string;

// A whole number, all of the text; none otherwise.
std::optional<int> WholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// A number, all of the text ("2.5"); none otherwise.
std::optional<double> Number(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// A number of millimetres, "0.25" or "0.25mm"; none otherwise.
std::optional<double> Millimetres(std::string_view text) {
    if (text.ends_with("mm")) {
        text.remove_suffix(2);
    }
    return Number(text);
}

// Takes the whole number of option `name` into `field`, noting that a file option was given.
Refusal FileNumber(Gathered& g, const char* name, const char* value, std::optional<int>& field) {
    field = WholeNumber(value);
    g.fileOption = g.fileOption != nullptr ? g.fileOption : name;
    return field ? "" : std::string(name) + " needs a whole number, not '" + value + "'";
}

// One row per option: its long name, its short letter (or a number from 256 for an option
// without one), whether it takes a value, and what it does with the value.
struct OptionRow {
    const char* name;
    int key;
    bool takesValue;
    Refusal (*take)(Gathered& g, const char* value);
};

// The most threads -j gives a batch.
constexpr int kMaxJobs = 64;

// Long options without a short form take keys beyond any character.
enum LongOnlyKey : int {
    kSync = 256,
    kScale,
    kXdim,
    kDpi,
    kQuietZone,
    kColumn,
    kSkipHeader,
    kName,
    kTemplate,
    kTemplateFile,
    kListTemplates,
    kMedia,
    kSkip,
    kCopies,
    kPrinter,
    kStyle,
    kCheck,
    kFullAscii,
    kRatio,
    kHeight,
    kNoText,
    kText,
    kTextBelow,
    kTextSize,
    kFont,
    kCopiesColumn,
    kRows,
    kSerial,
};

// Notes that an option of the standard symbol was given.
void NoteStandardOption(Gathered& g, const char* name) {
    g.standardOption = g.standardOption != nullptr ? g.standardOption : name;
}

// A whole number of points or millimetres as messages give it: "5".
std::string FormatNumber(double value) { return std::to_string(static_cast<int>(value)); }

// Takes the value of option `name` into `field`; an empty value, which names nothing, is
// refused, saying that the option needs `what`.
Refusal Named(std::string& field, const char* name, const char* value, const char* what) {
    field = value;
    return field.empty() ? std::string(name) + " needs " + what + ", not an empty value" : "";
}

// Takes the count of option `name` into `field`, at least `least`.
Refusal LabelCount(Gathered& g, const char* name, const char* value, std::size_t least,
                   std::size_t& field) {
    const std::optional<int> count = WholeNumber(value);
    g.layoutOption = g.layoutOption != nullptr ? g.layoutOption : name;
    if (!count || *count < static_cast<int>(least)) {
        return std::string(name) + " needs a whole number from " + std::to_string(least) +
               ", not '" + value + "'";
    }
    field = static_cast<std::size_t>(*count);
    return {};
}

// clang-format off
constexpr OptionRow kOptionRows[] = {
    {"asterisk", 'a', false, [](Gathered& g, const char*) -> Refusal {
        g.options.asterisk = true;
        return {};
    }},
    {"color", 'c', true, [](Gathered& g, const char* value) -> Refusal {
        if (!ParseBarColor(value, g.options.color)) {
            return "unknown colour '" + std::string(value) + "': use black, red, green or blue";
        }
        // Printed pages and labels are black: a colour is for the files written.
        if (g.options.color != BarColor::Black) {
            g.colorOption = g.colorOption != nullptr ? g.colorOption : "-c";
            g.fileOption = g.fileOption != nullptr ? g.fileOption : "-c";
        }
        return {};
    }},
    {"output", 'o', true, [](Gathered& g, const char* value) -> Refusal {
        g.options.output = value;
        g.haveOutput = true;
        return {};
    }},
    {"format", 'f', true, [](Gathered& g, const char* value) -> Refusal {
        g.format = ParseImageFormat(value);
        g.fileOption = g.fileOption != nullptr ? g.fileOption : "-f";
        if (g.format) {
            return {};
        }
        return "unknown format '" + std::string(value) + "': use bmp, png, svg or pdf";
    }},
    {"scale", kScale, true, [](Gathered& g, const char* value) {
        return FileNumber(g, "--scale", value, g.size.scale);
    }},
    {"xdim", kXdim, true, [](Gathered& g, const char* value) -> Refusal {
        g.size.xdimMm = Millimetres(value);
        g.fileOption = g.fileOption != nullptr ? g.fileOption : "--xdim";
        if (g.size.xdimMm) {
            return {};
        }
        return "--xdim needs a width in millimetres such as 0.25, not '" + std::string(value) + "'";
    }},
    {"dpi", kDpi, true, [](Gathered& g, const char* value) {
        return FileNumber(g, "--dpi", value, g.size.dpi);
    }},
    {"quiet-zone", kQuietZone, true, [](Gathered& g, const char* value) {
        std::optional<int> zone;
        Refusal refusal = FileNumber(g, "--quiet-zone", value, zone);
        g.size.quietZone = zone.value_or(0);
        g.quietZoneGiven = true;
        return refusal;
    }},
    {"batch", 'b', true, [](Gathered& g, const char* value) -> Refusal {
        g.options.list = value;
        g.haveBatch = true;
        return {};
    }},
    {"directory", 'd', true, [](Gathered& g, const char* value) -> Refusal {
        g.options.directory = value;
        g.haveDirectory = true;
        return {};
    }},
    {"column", kColumn, true, [](Gathered& g, const char* value) -> Refusal {
        const std::optional<int> column = WholeNumber(value);
        g.listOption = g.listOption != nullptr ? g.listOption : "--column";
        if (!column || *column < 1) {
            return "--column needs a field number from 1, not '" + std::string(value) + "'";
        }
        g.options.column = *column;
        g.recordOption = g.recordOption != nullptr ? g.recordOption : "--column";
        return {};
    }},
    {"skip-header", kSkipHeader, false, [](Gathered& g, const char*) -> Refusal {
        g.options.skipHeader = true;
        g.listOption = g.listOption != nullptr ? g.listOption : "--skip-header";
        g.recordOption = g.recordOption != nullptr ? g.recordOption : "--skip-header";
        return {};
    }},
    {"rows", kRows, true, [](Gathered& g, const char* value) -> Refusal {
        RowSelection::Parsed parsed = RowSelection::Parse(value);
        g.options.rows = std::move(parsed.selection);
        g.recordOption = g.recordOption != nullptr ? g.recordOption : "--rows";
        return parsed.error;
    }},
    {"serial", kSerial, true, [](Gathered& g, const char* value) -> Refusal {
        Serial::Parsed parsed = Serial::Parse(value);
        g.options.serial = std::move(parsed.serial);
        g.haveSerial = true;
        return parsed.error;
    }},
    {"name", kName, true, [](Gathered& g, const char* value) -> Refusal {
        NamePattern::Parsed parsed = NamePattern::Parse(value);
        g.options.name = std::move(parsed.pattern);
        g.listOption = g.listOption != nullptr ? g.listOption : "--name";
        g.fileOption = g.fileOption != nullptr ? g.fileOption : "--name";
        return parsed.error;
    }},
    {"template", kTemplate, true, [](Gathered& g, const char* value) {
        return Named(g.labels.templateName, "--template", value, "a label product such as "
                                                                 "\"Avery 5160\"");
    }},
    {"template-file", kTemplateFile, true, [](Gathered& g, const char* value) {
        return Named(g.labels.templateFile, "--template-file", value, "a template file");
    }},
    {"list-templates", kListTemplates, false, [](Gathered& g, const char*) -> Refusal {
        g.listTemplates = true;
        return {};
    }},
    {"media", kMedia, true, [](Gathered& g, const char* value) {
        return Named(g.labels.media, "--media", value, "a label size such as 50x25mm");
    }},
    {"skip", kSkip, true, [](Gathered& g, const char* value) {
        return LabelCount(g, "--skip", value, 0, g.labels.skip);
    }},
    {"copies", kCopies, true, [](Gathered& g, const char* value) {
        g.copiesGiven = true;
        return LabelCount(g, "--copies", value, 1, g.labels.copies);
    }},
    {"copies-column", kCopiesColumn, true, [](Gathered& g, const char* value) -> Refusal {
        const std::optional<int> column = WholeNumber(value);
        g.layoutOption = g.layoutOption != nullptr ? g.layoutOption : "--copies-column";
        if (!column || *column < 1) {
            return "--copies-column needs a field number from 1, not '" + std::string(value) +
                   "'";
        }
        g.labels.copiesColumn = *column;
        return {};
    }},
    {"text", kText, true, [](Gathered& g, const char* value) -> Refusal {
        g.layoutOption = g.layoutOption != nullptr ? g.layoutOption : "--text";
        if (g.labels.text.size() == kMaxTextLines) {
            return "--text: at most " + std::to_string(kMaxTextLines) + " lines on a label";
        }
        TextPattern::Parsed parsed = TextPattern::Parse(value);
        if (!parsed.pattern) {
            return parsed.error;
        }
        g.labels.text.push_back(std::move(*parsed.pattern));
        return {};
    }},
    {"text-below", kTextBelow, false, [](Gathered& g, const char*) -> Refusal {
        g.layoutOption = g.layoutOption != nullptr ? g.layoutOption : "--text-below";
        g.textOption = g.textOption != nullptr ? g.textOption : "--text-below";
        g.labels.textBelow = true;
        return {};
    }},
    {"text-size", kTextSize, true, [](Gathered& g, const char* value) -> Refusal {
        std::string_view text(value);
        if (text.ends_with("pt")) {
            text.remove_suffix(2);
        }
        const std::optional<double> size = Number(text);
        g.layoutOption = g.layoutOption != nullptr ? g.layoutOption : "--text-size";
        g.textOption = g.textOption != nullptr ? g.textOption : "--text-size";
        if (!size || !(*size >= kMinTextSizePt && *size <= kMaxTextSizePt)) {
            return "--text-size needs a size in points from " + FormatNumber(kMinTextSizePt) +
                   " to " + FormatNumber(kMaxTextSizePt) + ", not '" + value + "'";
        }
        g.labels.textSizePt = *size;
        return {};
    }},
    {"font", kFont, true, [](Gathered& g, const char* value) {
        g.layoutOption = g.layoutOption != nullptr ? g.layoutOption : "--font";
        return Named(g.labels.font, "--font", value, "the name of a font family");
    }},
    {"printer", kPrinter, true, [](Gathered& g, const char* value) {
        g.printerOption = "--printer";
        return Named(g.options.printer, "--printer", value, "the name of a printer queue");
    }},
    {"style", kStyle, true, [](Gathered& g, const char* value) -> Refusal {
        const std::string style(value);
        if (style == "standard" || style == "glyphs") {
            g.style = style == "standard" ? BarcodeStyle::Standard : BarcodeStyle::Glyphs;
            return {};
        }
        return "unknown style '" + style + "': use standard or glyphs";
    }},
    {"check", kCheck, false, [](Gathered& g, const char*) -> Refusal {
        g.options.standard.checkCharacter = true;
        NoteStandardOption(g, "--check");
        return {};
    }},
    {"full-ascii", kFullAscii, false, [](Gathered& g, const char*) -> Refusal {
        g.options.standard.fullAscii = true;
        NoteStandardOption(g, "--full-ascii");
        return {};
    }},
    {"ratio", kRatio, true, [](Gathered& g, const char* value) -> Refusal {
        const std::optional<double> ratio = Number(value);
        NoteStandardOption(g, "--ratio");
        if (!ratio || !(*ratio >= kMinRatio && *ratio <= kMaxRatio)) {
            return "--ratio must be a number from 2.0 to 3.0, not '" + std::string(value) + "'";
        }
        g.options.look.ratio = *ratio;
        return {};
    }},
    {"height", kHeight, true, [](Gathered& g, const char* value) -> Refusal {
        const std::optional<double> height = Millimetres(value);
        NoteStandardOption(g, "--height");
        if (!height || !(*height >= kMinAskedBarHeightMm && *height <= kMaxBarHeightMm)) {
            return "--height needs the bars' height in millimetres from " +
                   FormatNumber(kMinAskedBarHeightMm) + " to " + FormatNumber(kMaxBarHeightMm) +
                   ", not '" + value + "'";
        }
        g.options.look.heightMm = *height;
        return {};
    }},
    {"no-text", kNoText, false, [](Gathered& g, const char*) -> Refusal {
        g.options.look.text = false;
        NoteStandardOption(g, "--no-text");
        return {};
    }},
    {"sync", kSync, false, [](Gathered& g, const char*) -> Refusal {
        g.options.sync = true;
        return {};
    }},
    {"jobs", 'j', true, [](Gathered& g, const char* value) -> Refusal {
        const std::optional<int> jobs = WholeNumber(value);
        g.listOption = g.listOption != nullptr ? g.listOption : "-j";
        g.fileOption = g.fileOption != nullptr ? g.fileOption : "-j";
        if (!jobs || *jobs < 1 || *jobs > kMaxJobs) {
            return "-j needs a number of threads from 1 to " + std::to_string(kMaxJobs) +
                   ", not '" + value + "'";
        }
        g.options.jobs = *jobs;
        return {};
    }},
    {"print", 'p', false, [](Gathered& g, const char*) -> Refusal {
        g.options.print = true;
        return {};
    }},
    {"quiet", 'q', false, [](Gathered& g, const char*) -> Refusal {
        g.options.quiet = true;
        return {};
    }},
    {"help", 'h', false, [](Gathered& g, const char*) -> Refusal {
        g.help = true;
        return {};
    }},
    {"version", 'V', false, [](Gathered& g, const char*) -> Refusal {
        g.version = true;
        return {};
    }},
};
// clang-format on

// getopt_long's tables, made from the rows: the long options and the short letters.
struct GetoptTables {
    std::vector<option> longOptions;
    std::string shortOptions = ":"; // ':' first: a missing value is told apart
};

const GetoptTables& Tables() {
    static const GetoptTables tables = [] {
        GetoptTables t;
        for (const OptionRow& row : kOptionRows) {
            t.longOptions.push_back(
                {row.name, row.takesValue ? required_argument : no_argument, nullptr, row.key});
            if (row.key < 256) {
                t.shortOptions.push_back(static_cast<char>(row.key));
                if (row.takesValue) {
                    t.shortOptions.push_back(':');
                }
            }
        }
        t.longOptions.push_back({nullptr, 0, nullptr, 0});
        return t;
    }();
    return tables;
}

// What getopt_long refused, named as the user wrote it. `argument` is the last one
// getopt_long looked at, `optionValue` its optopt: the option's value when it was known,
// 0 when it was not.
std::string Unrecognised(std::string_view argument, int optionValue, const option* longOptions) {
    // A long option without a value given one, "--version=3" or "--vers=3".
    if (argument.starts_with("--") && argument.find('=') != std::string_view::npos) {
        const std::string_view name = argument.substr(2, argument.find('=') - 2);
        for (const option* o = longOptions; o->name != nullptr; ++o) {
            if (o->val == optionValue && o->has_arg == no_argument &&
                std::string_view(o->name).starts_with(name)) {
                return "option '--" + std::string(name) + "' doesn't allow an argument";
            }
        }
    }
    if (optionValue != 0 && optionValue < 256) {
        return "unknown option '-" + std::string(1, static_cast<char>(optionValue)) + "'";
    }
    return "unknown option '" + std::string(argument) + "'";
}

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

// Checks what the options say together and decides what is done; `operands` are the
// arguments that are not options.
std::variant<CliOptions, UsageError> Decide(Gathered g, int operands, char* operand);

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
    options.labels = std::move(labels);
    options.name = NamePattern::Parse(kDefaultNamePattern).pattern;
    return options;
}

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

} // namespace

std::variant<CliOptions, UsageError> ParseCliOptions(int argc, char* argv[]) {
    const GetoptTables& tables = Tables();
    Gathered gathered;
    opterr = 0; // we word the errors ourselves
    optind = 0; // restart scanning, also when called more than once
    int key;
    while ((key = getopt_long(argc, argv, tables.shortOptions.c_str(), tables.longOptions.data(),
                              nullptr)) != -1) {
        if (key == ':') {
            return UsageError{"option '" + std::string(argv[optind - 1]) + "' needs a value"};
        }
        const auto row = std::ranges::find(kOptionRows, key, &OptionRow::key);
        if (row == std::end(kOptionRows)) {
            return UsageError{Unrecognised(argv[optind - 1], optopt, tables.longOptions.data())};
        }
        Refusal refusal = row->take(gathered, optarg);
        if (!refusal.empty()) {
            return UsageError{std::move(refusal)};
        }
    }
    const int operands = argc - optind;
    return Decide(std::move(gathered), operands, operands > 0 ? argv[optind] : nullptr);
}
