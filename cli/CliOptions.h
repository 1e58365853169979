#pragma once

#include <optional>
#include <string>
#include <variant>

#include "BatchList.h"
#include "LabelTextPattern.h"
#include "OptionTable.h"
#include "RowSelection.h"
#include "SerialCodes.h"
#include "barcode/BarColor.h"
#include "barcode/StandardSymbol.h"
#include "output/images/ImageFormat.h"
#include "output/images/OutputSize.h"
#include "output/images/StandardDrawing.h"
#include "output/labels/LabelFit.h"

enum class CliAction { WriteOne, WriteBatch, ListTemplates, ShowHelp, ShowVersion };

// The two symbols: the dialog's glyphs (digits only), and the standard Code 39 symbol.
enum class BarcodeStyle { Glyphs, Standard };

// Where and how the codes go onto labels: --template, --template-file or --media, and how
// they are laid out.
struct LabelOptions {
    std::string templateName;        // --template
    std::string templateFile;        // --template-file
    std::string media;               // --media
    std::size_t skip = 0;            // --skip
    std::size_t copies = 1;          // --copies
    std::optional<double> xdim;      // --xdim; chosen to fit when not given
    int quietZone = kLabelQuietZone; // --quiet-zone
    std::optional<int> dpi;          // --dpi: the PDF laid on the dots of such a printer
    // Lines of text on each label: --text (in order), --text-below, --text-size, and
    // --font, the family of all the labels' text (empty: DejaVu Sans).
    std::vector<TextPattern> text;
    bool textBelow = false;
    double textSizePt = kDefaultTextSizePt;
    std::string font;
    int copiesColumn = 0; // --copies-column: each code's labels from that field; 0: --copies
};

struct CliOptions {
    CliAction action = CliAction::WriteOne;
    bool asterisk = false;
    BarColor color = BarColor::Black;
    std::string output;           // -o: a file, or "-" for standard output
    std::string code;             // the one code of -o or -p
    std::string list;             // -b: a file of codes, or "-" for standard input
    std::optional<Serial> serial; // --serial: the batch's codes counted up, not from a list
    std::string directory = ".";  // -d: where a batch writes its files
    bool writeFiles = true;       // -o, or -b without -p, or -b with -p and -d
    bool print = false;           // -p: print each barcode on the default printer
    std::string printer;          // --printer: the CUPS queue to print on
    bool sync = false;            // --sync: flush each file of a batch to disk
    int jobs = 0;                 // -j: threads that make a batch's files; 0: one a core
    bool quiet = false;           // -q: no warning, note or progress on standard error

    // The symbol: --style, else the glyphs for files and printed pages, the standard symbol
    // on labels; the standard symbol's --check, --full-ascii, --ratio, --height, --no-text.
    BarcodeStyle style = BarcodeStyle::Glyphs;
    StandardOptions standard;
    StandardLook look;

    // The files' format and size: -f, else -o's extension, else BMP; --scale, --xdim,
    // --dpi and --quiet-zone as ChooseOutputSize decided them.
    ImageFormat format = ImageFormat::Bmp;
    OutputSize size;
    std::string sizeNote; // how --xdim was rounded to whole dots, when worth saying

    // How a batch reads its list and names its files.
    int column = 0;                   // --column: the field of a CSV line; 0 the whole line
    bool skipHeader = false;          // --skip-header: the list's first line is no code
    std::optional<RowSelection> rows; // --rows: only these records of the list are made
    std::optional<NamePattern> name;  // --name, else {code}: always set by ParseCliOptions

    // Labels: set by --template, --template-file or --media (and by --template-file with
    // --list-templates). Their pages go to the PDF file -o (when given) and with -p to the
    // printer; no file is written per code.
    std::optional<LabelOptions> labels;
    std::string listWord; // --list-templates [WORD]
};

// A command line that cannot be run, and why.
struct UsageError {
    std::string message;
};

std::variant<CliOptions, UsageError> ParseCliOptions(int argc, char* argv[]);

// The color names of -c, in any letter case.
bool ParseBarColor(const std::string& name, BarColor& color);
