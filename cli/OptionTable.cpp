/*
 * Describes the program's options in one constant table and builds the text of --help from it. A
 * row holds both what the help shows and what the shell completions need, so that the two are made
 * from the same data. HelpText goes through the table once for each part of the help: AddPart
 * picks the rows of that part, and AddLines sets each of them in two columns between the fixed
 * texts. OptionTable and FindOption hand out the same rows for reading, in table order or by key.
 * The table does not change while the program runs, so the calls may come in any order.
 */
#include "OptionTable.h"

#include <algorithm>

#include "barcode/StandardBars.h"
#include "output/images/BarcodeImage.h"
#include "output/images/OutputSize.h"
#include "output/images/StandardDrawing.h"
#include "output/labels/LabelText.h"

// HelpText does not include these lines: its text starts with kIntro, so a caller that wants both
// has to print this one as well. They are written by hand and not made from the table, so an
// option that adds a new way to call the program has to be entered here too. The text ends with a
// line feed of its own.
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

namespace {

// What the program does, before its options.
const char* const kIntro =
    "Writes Code 39 barcodes as BMP, PNG, SVG or PDF files, or on labels, or prints them.\n"
    "\n";

// Before the options of the symbol.
const char* const kSymbolIntro =
    "\n"
    "The symbol: the glyphs (24 x 100 pixels a digit, the default for files and -p)\n"
    "or the standard Code 39 symbol (the default on labels):\n";

// Before the options of labels.
const char* const kLabelsIntro =
    "\n"
    "Labels: each code on the next label of a sheet or roll, centred with a quiet zone\n"
    "of 10 narrow bars, as one PDF (-o FILE.pdf) and/or one print job (-p), in the\n"
    "standard symbol unless --style glyphs (digit codes, with -a for the asterisks):\n";

// After the options: the codes, lists, limits, exit status, printing and environment.
const char* const kTail =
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

// clang-format off
constexpr OptionRow kOptionTable[] = {
    {.key = 'a',
     .name = "asterisk",
     .part = HelpPart::Files,
     .help = "glyphs: wrap the code in the start/stop character '*',\n"
             "without which no scanner reads it (a warning says so)",
     .summary = "glyphs: wrap the code in the start/stop character *"},
    {.key = 'c',
     .name = "color",
     .argument = "COLOR",
     .takesValue = true,
     .part = HelpPart::Files,
     .help = "bar colour: black (default), red, green or blue, in any\n"
             "letter case; files only (printed pages and labels are\n"
             "black); in a BMP, colour table entry 0",
     .summary = "bar colour",
     .values = ValueKind::Words,
     .words = "black red green blue",
     .valueName = "colour"},
    {.key = 'o',
     .name = "output",
     .argument = "FILE",
     .takesValue = true,
     .part = HelpPart::Files,
     .help = "write the barcode of CODE to FILE ('-': standard output,\n"
             "which must not be a terminal)",
     .summary = "write the barcode to FILE (- standard output)",
     .values = ValueKind::Files,
     .valueName = "file",
     .excludes = "-b --batch --serial"},
    {.key = 'f',
     .name = "format",
     .argument = "FORMAT",
     .takesValue = true,
     .part = HelpPart::Files,
     .help = "bmp, png, svg or pdf; default: FILE's extension in any\n"
             "case, else bmp (also for -o -); in a batch, the files'\n"
             "extension",
     .summary = "file format (default: the extension of FILE, else bmp)",
     .values = ValueKind::Words,
     .words = "bmp png svg pdf",
     .valueName = "format"},
    {.key = kOptionScale,
     .name = "scale",
     .argument = "N",
     .takesValue = true,
     .range = Within(1, kMaxScale),
     .part = HelpPart::Files,
     .help = "each pixel N x N pixels (1 to 100); in SVG and PDF, N\n"
             "times the printed size (21.3/192 mm a pixel)",
     .summary = "each pixel N x N (SVG, PDF: N times the printed size)",
     .valueName = "scale",
     .excludes = "--xdim"},
    {.key = kOptionXdim,
     .name = "xdim",
     .argument = "MM",
     .takesValue = true,
     .range = Within(kMinXdimMm, kMaxXdimMm),
     .part = HelpPart::Files,
     .help = "the narrow bar in millimetres (0.01 to 25.4): exact in SVG\n"
             "and PDF; in BMP and PNG round(MM x dpi / 25.4) whole dots\n"
             "of --dpi, at least 1, with a note when more than 10 % off",
     .labelsHelp = "the narrow bar (default: the widest up to 0.25 mm with\n"
             "which the barcode fits its label; in whole printer dots)",
     .summary = "narrow bar in millimetres (BMP, PNG: in whole dots of --dpi)",
     .valueName = "millimetres",
     .excludes = "--scale"},
    {.key = kOptionDpi,
     .name = "dpi",
     .argument = "N",
     .takesValue = true,
     .range = Within(kMinDpi, kMaxDpi),
     .part = HelpPart::Files,
     .help = "dots per inch of the printer (50 to 4800), for --xdim; a\n"
             "PNG records it",
     .labelsHelp = "lay the PDF's pages on the dots of a printer of N dots per\n"
             "inch, exactly as they would print on it (default: exact\n"
             "millimetres); printing always uses the printer's own",
     .summary = "dots per inch of the printer, for --xdim (a PNG records it)",
     .values = ValueKind::Words,
     .words = "203 300 600",
     .valueName = "dots per inch"},
    {.key = kOptionQuietZone,
     .name = "quiet-zone",
     .argument = "N",
     .takesValue = true,
     .range = Within(0, kMaxQuietZone),
     .part = HelpPart::Files,
     .help = "white of N narrow bars left and right (0 to 100, default\n"
             "0); scanners want 10",
     .labelsHelp = "narrow bars of white left and right (default 10)",
     .summary = "white of N narrow bars left and right (scanners want 10)",
     .values = ValueKind::Words,
     .words = "10",
     .valueName = "narrow bars"},
    {.key = 'b',
     .name = "batch",
     .argument = "LIST",
     .takesValue = true,
     .part = HelpPart::Files,
     .help = "read codes from LIST, one per line ('-': standard input),\n"
             "and write each to DIR/CODE.bmp (or .png, .svg, .pdf)",
     .summary = "read codes from LIST, one a line (- standard input)",
     .values = ValueKind::Files,
     .valueName = "list",
     .excludes = "-o --output --serial"},
    {.key = 'd',
     .name = "directory",
     .argument = "DIR",
     .takesValue = true,
     .part = HelpPart::Files,
     .help = "folder for the batch's files (default '.'), made if missing",
     .summary = "folder of the batch files",
     .values = ValueKind::Folders,
     .valueName = "folder"},
    {.key = kOptionColumn,
     .name = "column",
     .argument = "N",
     .takesValue = true,
     .range = From(1),
     .part = HelpPart::Files,
     .help = "take the code from field N of each line of LIST, its\n"
             "fields separated by tabs, semicolons or commas (the first\n"
             "line with one of them decides, in that order); a field\n"
             "may stand in double quotes (\"\" is a quote)",
     .summary = "take the code from field N of each line of LIST",
     .valueName = "field number"},
    {.key = kOptionSkipHeader,
     .name = "skip-header",
     .part = HelpPart::Files,
     .help = "skip the first line of LIST that is not blank",
     .summary = "skip the first line of LIST"},
    {.key = kOptionRows,
     .name = "rows",
     .argument = "RANGES",
     .takesValue = true,
     .part = HelpPart::Files,
     .help = "make only these records of LIST, counted after the header:\n"
             "5, 11-40 or 1-3,9 (records past its end are none)",
     .summary = "make only these records of LIST",
     .valueName = "records (5, 11-40, 1-3,9)"},
    {.key = kOptionSerial,
     .name = "serial",
     .argument = "FIRST..LAST",
     .takesValue = true,
     .part = HelpPart::Files,
     .help = "instead of LIST, the codes from FIRST to LAST: the\n"
             "number at the end of FIRST counted up in its width\n"
             "(IT-00001..IT-00300; 9 is followed by 10), each made\n"
             "as a code of LIST is; {line} is its place in the run",
     .summary = "the codes from FIRST to LAST, counted up, instead of LIST",
     .valueName = "FIRST..LAST",
     .excludes = "-b --batch -o --output"},
    {.key = kOptionName,
     .name = "name",
     .argument = "PATTERN",
     .takesValue = true,
     .part = HelpPart::Files,
     .help = "name the batch's files by PATTERN, in which {code} is the\n"
             "code and {line} its line in LIST (default {code}); the\n"
             "format's extension is added; a PATTERN with '/' is refused",
     .summary = "name the batch files by PATTERN with {code} and {line}",
     .valueName = "pattern"},
    {.key = kOptionSync,
     .name = "sync",
     .part = HelpPart::Files,
     .help = "flush each file of a batch to disk before it takes its\n"
             "name, as -o FILE always does (slower)",
     .summary = "flush each file of a batch to disk before it takes its name"},
    {.key = 'j',
     .name = "jobs",
     .argument = "N",
     .takesValue = true,
     .range = Within(1, kMaxJobs),
     .part = HelpPart::Files,
     .help = "make the batch's files on N threads (1 to 64); default:\n"
             "one a core, at most 4; printing and PDF use one",
     .summary = "make the batch files on N threads (default: one a core, at most 4)",
     .valueName = "threads"},
    {.key = 'p',
     .name = "print",
     .part = HelpPart::Files,
     .help = "print the barcodes on the default printer, black on\n"
             "white, a page per code at the top left of the printable\n"
             "area of the medium it holds, all in one job, each pixel\n"
             "21.3/192 mm in whole dots of the printer (at least one: 1\n"
             "at 203 and 300 dpi, 3 at 600); a code whose barcode is\n"
             "wider or higher than what the page prints is refused\n"
             "before anything prints (with -b, a bad line); with -b,\n"
             "files are written only if -d is given as well; once the\n"
             "job has printed, says where on standard error (unless -q)",
     .summary = "print the barcodes on the default printer, as one job"},
    {.key = kOptionPrinter,
     .name = "printer",
     .argument = "QUEUE",
     .takesValue = true,
     .part = HelpPart::Files,
     .help = "print on the CUPS queue QUEUE (or QUEUE/INSTANCE) instead\n"
             "of the default",
     .summary = "print on the CUPS queue QUEUE",
     .values = ValueKind::Printers,
     .valueName = "queue"},
    {.key = kOptionStyle,
     .name = "style",
     .argument = "STYLE",
     .takesValue = true,
     .part = HelpPart::Symbol,
     .help = "glyphs or standard",
     .summary = "the symbol: the glyphs (files, -p) or the standard symbol (labels)",
     .values = ValueKind::Words,
     .words = "standard glyphs",
     .valueName = "style"},
    {.key = kOptionCheck,
     .name = "check",
     .part = HelpPart::Symbol,
     .help = "standard: add the modulo 43 check character before the\n"
             "stop character; the human-readable line shows it",
     .summary = "standard: add the modulo 43 check character"},
    {.key = kOptionFullAscii,
     .name = "full-ascii",
     .part = HelpPart::Symbol,
     .help = "standard: encode any ASCII character as Full ASCII pairs\n"
             "(+A for a, /A for !, $A for control-A); the line shows\n"
             "the code as given, control characters as ^A",
     .summary = "standard: encode any ASCII character as Full ASCII pairs"},
    {.key = kOptionRatio,
     .name = "ratio",
     .argument = "R",
     .takesValue = true,
     .range = Within(kMinRatio, kMaxRatio),
     .part = HelpPart::Symbol,
     .help = "standard: wide elements R narrow ones (2.0 to 3.0,\n"
             "default 3.0), as near as whole pixels or dots allow and\n"
             "never outside 2.0 to 3.0",
     .summary = "standard: wide elements R narrow ones",
     .values = ValueKind::Words,
     .words = "2.0 2.5 3.0",
     .valueName = "ratio"},
    {.key = kOptionHeight,
     .name = "height",
     .argument = "MM",
     .takesValue = true,
     .range = Within(kMinAskedBarHeightMm, kMaxBarHeightMm),
     .part = HelpPart::Symbol,
     .help = "standard: the bars' height, 5 to 1000 (default 15 % of\n"
             "the width, at least 6.35 mm; on labels, what the label\n"
             "leaves)",
     .summary = "standard: the height of the bars in millimetres",
     .valueName = "millimetres"},
    {.key = kOptionNoText,
     .name = "no-text",
     .part = HelpPart::Symbol,
     .help = "standard: no human-readable line below the bars",
     .summary = "standard: no human-readable line below the bars"},
    {.key = kOptionTemplate,
     .name = "template",
     .argument = "NAME",
     .takesValue = true,
     .part = HelpPart::Labels,
     .help = "a label product of the installed gLabels template files,\n"
             "such as \"Avery 5160\" (case and blanks do not matter);\n"
             "an unknown NAME is answered with the closest ones",
     .summary = "a label product of the installed templates",
     .values = ValueKind::Templates,
     .valueName = "label product",
     .excludes = "--template-file --media"},
    {.key = kOptionTemplateFile,
     .name = "template-file",
     .argument = "FILE",
     .takesValue = true,
     .part = HelpPart::Labels,
     .help = "the label sheet described in FILE, in the same format\n"
             "(with --template NAME when FILE describes several)",
     .summary = "the label sheet described in FILE",
     .values = ValueKind::TemplateFiles,
     .valueName = "template file",
     .excludes = "--template --media"},
    {.key = kOptionListTemplates,
     .name = "list-templates",
     .argument = "[WORD]",
     .part = HelpPart::Labels,
     .help = "list the label products whose brand, part or\n"
             "description contains WORD, one a line, and exit",
     .summary = "list the label products containing WORD, and exit"},
    {.key = kOptionMedia,
     .name = "media",
     .argument = "WxH",
     .takesValue = true,
     .part = HelpPart::Labels,
     .help = "a roll of single labels of that size, one per page:\n"
             "50x25mm, 2x1in (units mm, cm, in, pt)",
     .summary = "a roll of single labels of size WxH",
     .values = ValueKind::Words,
     .words = "50x25mm 2x1in",
     .valueName = "size",
     .excludes = "--template --template-file"},
    {.key = kOptionSkip,
     .name = "skip",
     .argument = "N",
     .takesValue = true,
     .range = From(0),
     .part = HelpPart::Labels,
     .help = "start after N labels of a partly used sheet",
     .summary = "start after N labels of a partly used sheet",
     .valueName = "used labels"},
    {.key = kOptionCopies,
     .name = "copies",
     .argument = "N",
     .takesValue = true,
     .range = From(1),
     .part = HelpPart::Labels,
     .help = "put each code on N labels in a row",
     .summary = "put each code on N labels in a row",
     .valueName = "copies",
     .excludes = "--copies-column"},
    {.key = kOptionCopiesColumn,
     .name = "copies-column",
     .argument = "N",
     .takesValue = true,
     .range = From(1),
     .part = HelpPart::Labels,
     .help = "put each code on as many labels as field N of its line\n"
             "of LIST says (0 skips the line); not with --copies",
     .summary = "put each code on as many labels as field N of its line says",
     .valueName = "field number",
     .excludes = "--copies"},
    {.key = kOptionText,
     .name = "text",
     .argument = "LINE",
     .takesValue = true,
     .part = HelpPart::Labels,
     .help = "a line of text on each label, above the barcode (up to 6,\n"
             "in order): {1}, {2} ... the fields of the code's line of\n"
             "LIST, {code} the code, {line} its line number, {n} the\n"
             "label's number in the run, {{ and }} braces",
     .summary = "a line of text on each label, with {1} {2} ... {code} {line} {n} (up to 6)",
     .valueName = "line of text",
     .repeats = true},
    {.key = kOptionTextBelow,
     .name = "text-below",
     .part = HelpPart::Labels,
     .help = "the lines of text under the barcode",
     .summary = "the lines of text under the barcode"},
    {.key = kOptionTextSize,
     .name = "text-size",
     .argument = "PT",
     .takesValue = true,
     .range = Within(kMinTextSizePt, kMaxTextSizePt),
     .part = HelpPart::Labels,
     .help = "each line at the largest size up to PT points (5 to 200,\n"
             "default 10) that fits the label's width, at least 5 (a\n"
             "longer line is cut, with a note)",
     .summary = "the largest size of the lines of text",
     .values = ValueKind::Words,
     .words = "8 10 12",
     .valueName = "points"},
    {.key = kOptionFont,
     .name = "font",
     .argument = "FAMILY",
     .takesValue = true,
     .part = HelpPart::Labels,
     .help = "the font family of the labels' text and the barcode's\n"
             "line (default DejaVu Sans), in any letter case: an\n"
             "installed one, as fc-list : family lists them",
     .summary = "the font family of the labels text",
     .values = ValueKind::Fonts,
     .valueName = "font family"},
    {.key = 'q',
     .name = "quiet",
     .part = HelpPart::End,
     .help = "no warning about -a, no note on rounding or on lower case\n"
             "letters, no progress",
     .summary = "no warning about -a, no note on rounding or lower case, no progress"},
    {.key = 'h',
     .name = "help",
     .part = HelpPart::End,
     .help = "show this help and exit",
     .summary = "show the help and exit"},
    {.key = 'V',
     .name = "version",
     .part = HelpPart::End,
     .help = "show the version and exit",
     .summary = "show the version and exit"},
};
// clang-format on

// Where an option's text starts on its line of --help, and the blanks before it at least.
constexpr std::size_t kHelpColumn = 25;
// The fewest blanks between an option's names and its text. "      --copies-column N" is 23
// characters long and with these two just reaches column 25. "      --template-file FILE" is 26
// long, so its text starts at column 28 instead. Without a least gap the text of such a long
// option would run straight into its argument.
constexpr std::size_t kLeastGap = 2;

// The option's lines in --help: "  -o, --output FILE" or "      --scale N", its text from
// kHelpColumn (after two blanks where the name is longer), the text's further lines there.
void AddLines(std::string& help, const OptionRow& option, const char* text) {
    // '\0' when the option has no letter. The name, the argument and the text are read without
    // further checks below, except that the argument may be null, so a row needs a name, and the
    // text passed in may not be null.
    const char letter = ShortName(option);
    // Both beginnings are eight characters long, so the long names stand below one another whether
    // or not a short one comes before them. The std::string around the first literal is needed: a
    // plain literal plus a char would move the pointer instead of appending the letter.
    std::string head = letter != 0 ? std::string("  -") + letter + ", --" : "      --";
    head += option.name;
    // The argument is shown whenever the row has one, whatever takesValue says. The row of
    // --list-templates relies on this: its "[WORD]" appears in the help although takesValue is not
    // set there, and the completions, which go by takesValue, offer no value for it.
    if (option.argument != nullptr) {
        head += ' ';
        head += option.argument;
    }
    // The head is built apart from the help because its own length decides the gap that follows;
    // the length of the help would count all the lines before it.
    help += head;
    // The test adds the least gap before it compares, so the subtraction is done only when the
    // head is shorter than the column. The sizes are unsigned, and a longer head would otherwise
    // wrap round to a huge number of blanks. "  -o, --output FILE" is 19 characters long: 19 + 2
    // is at most 25, so 6 blanks follow. "      --serial FIRST..LAST" is 26 long: 28 is more than
    // 25, so it gets 2. The count is in bytes, which matches the columns as long as names and
    // arguments are ASCII.
    help.append(head.size() + kLeastGap <= kHelpColumn ? kHelpColumn - head.size() : kLeastGap,
                ' ');
    // The text is copied a character at a time because each line break inside it needs blanks
    // after it. The rows therefore break their help by hand and leave out the indent, and the
    // width of a line is up to the row: nothing here wraps a line that is too long.
    for (const char* c = text; *c != '\0'; ++c) {
        help += *c;
        // The line break is already copied at this point, so the blanks open the next line. They
        // go up to kHelpColumn and not to where the first line began: with --template-file the
        // first line starts at column 28 and the second at 25. A text that ended in a line break
        // would leave a line of 25 blanks, so the rows' texts end without one.
        if (*c == '\n') {
            help.append(kHelpColumn, ' ');
        }
    }
    // Ends the last line of the text, which has no line break of its own. The next option, or the
    // fixed text after a part, relies on starting on a fresh line.
    help += '\n';
}

// The lines of the options shown in `part`.
void AddPart(std::string& help, HelpPart part) {
    // Goes through the whole table for each part, so the rows of a part need not stand together.
    // Their order in the table is the order in the help, and moving a row within its part moves
    // its lines there.
    for (const OptionRow& option : kOptionTable) {
        // A row appears only if its part is one that HelpText asks for: Files, Symbol, Labels or
        // End. A new value of HelpPart needs its own AddPart call there, or its options would be
        // missing from the help while the completions still offer them.
        if (option.part == part) {
            AddLines(help, option, option.help);
        }
    }
}

} // namespace

// The span refers to the table itself, which lasts as long as the program, so callers may keep it
// and pointers to its rows. The completions are written in this order too. The limits in a row's
// range are constants, but its help repeats them as plain text, so a changed limit has to be
// changed in both.
std::span<const OptionRow> OptionTable() { return kOptionTable; }

const OptionRow* FindOption(int key) {
    // Compares the key of each row in turn and stops at the first match. Keys have to be unique:
    // of two rows with the same key the second would not be found here, although the help and the
    // completions would show both. A letter such as 'o' and a constant such as kOptionScale are
    // looked up alike.
    const auto row = std::ranges::find(kOptionTable, key, &OptionRow::key);
    // A key that no row has gives null, which a caller must test for before it uses the result.
    // Otherwise the pointer is to the row in the table, not to a copy, and stays valid while the
    // program runs.
    return row == std::end(kOptionTable) ? nullptr : &*row;
}

char ShortName(const OptionRow& option) {
    // Keys below kOptionSync are taken to be the letters themselves, and kOptionSync and those
    // above it to be options with a long name only. 'j' gives 'j', while the key of --sync gives
    // '\0'. The constant for a new option without a letter must therefore not be below
    // kOptionSync: its number would be shown as a short name in the help and in both completions.
    return option.key < kOptionSync ? static_cast<char>(option.key) : '\0';
}

std::string HelpText() {
    // Makes the text anew at each call. The blank lines between the parts come from the fixed
    // texts: kIntro ends with one, and kSymbolIntro, kLabelsIntro and kTail each start with one. A
    // part added between them has to bring its own.
    std::string help = kIntro;
    AddPart(help, HelpPart::Files);
    help += kSymbolIntro;
    AddPart(help, HelpPart::Symbol);
    help += kLabelsIntro;
    AddPart(help, HelpPart::Labels);
    // The options of files that labels take too, as labels take them.
    for (const OptionRow& option : kOptionTable) {
        // The rows with a labelsHelp are --xdim, --dpi and --quiet-zone. Their part is Files, so
        // they have already been shown there with their general text, and they appear a second
        // time here with what they mean for labels. The test for null is needed because AddLines
        // reads the text it is given without checking it. A row of the Labels part with a
        // labelsHelp would be listed twice in the same section.
        if (option.labelsHelp != nullptr) {
            AddLines(help, option, option.labelsHelp);
        }
    }
    // The last part has no introduction that would start with a blank line, so it is added here,
    // to keep --quiet, --help and --version apart from the options of labels.
    help += '\n';
    AddPart(help, HelpPart::End);
    help += kTail;
    return help;
}
