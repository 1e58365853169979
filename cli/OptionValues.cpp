// The checks of each option's value as getopt gives it, and what each option notes for
// the checks of the options together.
#include <algorithm>
#include <charconv>
#include <string_view>

#include "GatheredOptions.h"
#include "OptionTable.h"
#include "barcode/TextFields.h"
#include "output/images/StandardDrawing.h"
#include "output/labels/LabelText.h"

namespace {

// A number, all of the text ("2.5"); none otherwise.
std::optional<double> Number(std::string_view text) {
    // from_chars reads in the same way whatever the locale, with '.' as the decimal point, and
    // skips no leading blanks, so " 2.5" and "+2.5" are refused.
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that doesn't fit and still reports success, so `end`
    // has to be compared as well: "2.5x" reads 2.5 but leaves "x" and gives none.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// A number of millimetres, "0.25" or "0.25mm"; none otherwise.
std::optional<double> Millimetres(std::string_view text) {
    // Only a directly attached unit is cut off. "0.25 mm" leaves "0.25 " with its blank, which
    // Number refuses, and "mm" alone leaves an empty text, refused too.
    if (text.ends_with("mm")) {
        text.remove_suffix(2);
    }
    return Number(text);
}

// Whether `value` is within the range that the option table gives option `key`.
bool InRangeOf(int key, double value) {
    // The row is used without a test for null, so `key` must have one in the option table. `given`
    // isn't looked at: a row without a range would let through everything from 0 up.
    const Range& range = FindOption(key)->range;
    // Both ends count as inside. A NaN, which from_chars reads from "nan", fails both comparisons
    // and is so out of range.
    return value >= range.least && value <= range.most;
}

// Takes the whole number of option `name` into `field`, noting that a file option was given.
Refusal FileNumber(Gathered& g, const char* name, const char* value, std::optional<int>& field) {
    // The field is set before the outcome is known: an unreadable value empties it, even when an
    // earlier use of the option had filled it.
    field = WholeNumber(value);
    // The first name noted stays, here and in the other notes of this kind. With "--dpi 300
    // --scale 2", fileOption remains "--dpi", so a later check can name one option that was really
    // given.
    g.fileOption = g.fileOption != nullptr ? g.fileOption : name;
    // An empty text stands for acceptance; anything else is the message that refuses the value.
    return field ? "" : std::string(name) + " needs a whole number, not '" + value + "'";
}

// Notes that an option of the standard symbol was given.
void NoteStandardOption(Gathered& g, const char* name) {
    g.standardOption = g.standardOption != nullptr ? g.standardOption : name;
}

// A whole number of points or millimetres as messages give it: "5".
std::string FormatNumber(double value) { return std::to_string(static_cast<int>(value)); }

// Takes the value of option `name` into `field`; an empty value, which names nothing, is
// refused, saying that the option needs `what`.
Refusal Named(std::string& field, const char* name, const char* value, const char* what) {
    // Assigned before the test, so a repeated option replaces the earlier value, and a refused one
    // leaves the field empty rather than as it was.
    field = value;
    return field.empty() ? std::string(name) + " needs " + what + ", not an empty value" : "";
}

// Takes the count of option `name` into `field`, at least `least`.
Refusal LabelCount(Gathered& g, const char* name, const char* value, std::size_t least,
                   std::size_t& field) {
    const std::optional<int> count = WholeNumber(value);
    g.layoutOption = g.layoutOption != nullptr ? g.layoutOption : name;
    // `least` is turned into an int, not the count into a size_t: compared unsigned, a count of -1
    // would become a huge number and pass. With `least` 0, as for --skip, -1 < 0 holds and is
    // refused.
    if (!count || *count < static_cast<int>(least)) {
        return std::string(name) + " needs a whole number from " + std::to_string(least) +
               ", not '" + value + "'";
    }
    // The count is at least `least` here and so not negative, which makes the conversion exact. A
    // refused value never gets this far and leaves the field unchanged.
    field = static_cast<std::size_t>(*count);
    return {};
}

// What an option does with its value, by the key of its row in the option table.
struct Taker {
    // Each key belongs in the list once: TakeOption runs the first entry that matches, so a second
    // one for the same key would never be reached.
    int key;
    // A plain function pointer, which the lambdas below convert to only because they capture
    // nothing. All they learn or leave behind passes through `g`.
    Refusal (*take)(Gathered& g, const char* value);
};

// clang-format off
constexpr Taker kTakers[] = {
    {'a', [](Gathered& g, const char*) -> Refusal {
        g.options.asterisk = true;
        return {};
    }},
    {'c', [](Gathered& g, const char* value) -> Refusal {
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
    {'o', [](Gathered& g, const char* value) -> Refusal {
        g.options.output = value;
        // Kept apart from the text itself, so that an option given with an empty value still
        // counts as given. haveBatch and haveDirectory do the same for -b and -d.
        g.haveOutput = true;
        return {};
    }},
    {'f', [](Gathered& g, const char* value) -> Refusal {
        g.format = ParseImageFormat(value);
        // Noted before the format is judged, so the note stands whether or not the value is
        // refused.
        g.fileOption = g.fileOption != nullptr ? g.fileOption : "-f";
        if (g.format) {
            return {};
        }
        return "unknown format '" + std::string(value) + "': use bmp, png, svg or pdf";
    }},
    {kOptionScale, [](Gathered& g, const char* value) {
        return FileNumber(g, "--scale", value, g.size.scale);
    }},
    {kOptionXdim, [](Gathered& g, const char* value) -> Refusal {
        g.size.xdimMm = Millimetres(value);
        g.fileOption = g.fileOption != nullptr ? g.fileOption : "--xdim";
        if (g.size.xdimMm) {
            return {};
        }
        return "--xdim needs a width in millimetres such as 0.25, not '" + std::string(value) + "'";
    }},
    {kOptionDpi, [](Gathered& g, const char* value) {
        return FileNumber(g, "--dpi", value, g.size.dpi);
    }},
    {kOptionQuietZone, [](Gathered& g, const char* value) {
        // The size holds a plain number where FileNumber fills an optional, hence the detour
        // through a local. An unreadable value becomes 0 there, but the refusal is returned with
        // it.
        std::optional<int> zone;
        Refusal refusal = FileNumber(g, "--quiet-zone", value, zone);
        g.size.quietZone = zone.value_or(0);
        // Tells "--quiet-zone 0" from no --quiet-zone at all, which the number alone might not
        // show.
        g.quietZoneGiven = true;
        return refusal;
    }},
    {'b', [](Gathered& g, const char* value) -> Refusal {
        g.options.list = value;
        g.haveBatch = true;
        return {};
    }},
    {'d', [](Gathered& g, const char* value) -> Refusal {
        g.options.directory = value;
        g.haveDirectory = true;
        return {};
    }},
    {kOptionColumn, [](Gathered& g, const char* value) -> Refusal {
        const std::optional<int> column = WholeNumber(value);
        g.listOption = g.listOption != nullptr ? g.listOption : "--column";
        // The range comes from the option's row, while the "from 1" in the message is written out.
        // Whoever changes the row has to change this text with it; the same goes for
        // --copies-column and --ratio.
        if (!column || !InRangeOf(kOptionColumn, *column)) {
            return "--column needs a field number from 1, not '" + std::string(value) + "'";
        }
        g.options.column = *column;
        // The option belongs to two groups that are checked separately, so it leaves its name in
        // both. --skip-header does likewise, while --rows below counts only as a recordOption.
        g.recordOption = g.recordOption != nullptr ? g.recordOption : "--column";
        return {};
    }},
    {kOptionSkipHeader, [](Gathered& g, const char*) -> Refusal {
        g.options.skipHeader = true;
        g.listOption = g.listOption != nullptr ? g.listOption : "--skip-header";
        g.recordOption = g.recordOption != nullptr ? g.recordOption : "--skip-header";
        return {};
    }},
    {kOptionRows, [](Gathered& g, const char* value) -> Refusal {
        RowSelection::Parsed parsed = RowSelection::Parse(value);
        // The selection is moved out even when parsing failed, so it is meaningful only if the
        // error returned below is empty. Moving this one member leaves `error` intact. --serial
        // and --name work alike.
        g.options.rows = std::move(parsed.selection);
        g.recordOption = g.recordOption != nullptr ? g.recordOption : "--rows";
        return parsed.error;
    }},
    {kOptionSerial, [](Gathered& g, const char* value) -> Refusal {
        Serial::Parsed parsed = Serial::Parse(value);
        g.options.serial = std::move(parsed.serial);
        g.haveSerial = true;
        return parsed.error;
    }},
    {kOptionName, [](Gathered& g, const char* value) -> Refusal {
        NamePattern::Parsed parsed = NamePattern::Parse(value);
        g.options.name = std::move(parsed.pattern);
        g.listOption = g.listOption != nullptr ? g.listOption : "--name";
        g.fileOption = g.fileOption != nullptr ? g.fileOption : "--name";
        return parsed.error;
    }},
    {kOptionTemplate, [](Gathered& g, const char* value) {
        return Named(g.labels.templateName, "--template", value, "a label product such as "
                                                                 "\"Avery 5160\"");
    }},
    {kOptionTemplateFile, [](Gathered& g, const char* value) {
        return Named(g.labels.templateFile, "--template-file", value, "a template file");
    }},
    {kOptionListTemplates, [](Gathered& g, const char*) -> Refusal {
        // Only a note: the WORD that --help shows for this option is not taken by getopt as its
        // value, so it doesn't arrive here.
        g.listTemplates = true;
        return {};
    }},
    {kOptionMedia, [](Gathered& g, const char* value) {
        return Named(g.labels.media, "--media", value, "a label size such as 50x25mm");
    }},
    {kOptionSkip, [](Gathered& g, const char* value) {
        return LabelCount(g, "--skip", value, 0, g.labels.skip);
    }},
    {kOptionCopies, [](Gathered& g, const char* value) {
        // layoutOption keeps just the first name, so after "--skip 2 --copies 3" it says "--skip".
        // This flag still tells that --copies was given.
        g.copiesGiven = true;
        return LabelCount(g, "--copies", value, 1, g.labels.copies);
    }},
    {kOptionCopiesColumn, [](Gathered& g, const char* value) -> Refusal {
        const std::optional<int> column = WholeNumber(value);
        g.layoutOption = g.layoutOption != nullptr ? g.layoutOption : "--copies-column";
        if (!column || !InRangeOf(kOptionCopiesColumn, *column)) {
            return "--copies-column needs a field number from 1, not '" + std::string(value) +
                   "'";
        }
        g.labels.copiesColumn = *column;
        return {};
    }},
    {kOptionText, [](Gathered& g, const char* value) -> Refusal {
        g.layoutOption = g.layoutOption != nullptr ? g.layoutOption : "--text";
        // Each --text adds a line, in the order given. The limit is tested before parsing, so one
        // line too many is refused for its number even if its pattern is faulty as well.
        if (g.labels.text.size() == kMaxTextLines) {
            return "--text: at most " + std::to_string(kMaxTextLines) + " lines on a label";
        }
        TextPattern::Parsed parsed = TextPattern::Parse(value);
        if (!parsed.pattern) {
            return parsed.error;
        }
        // Reached only with a parsed pattern, so a refused --text adds no line and those before it
        // stay.
        g.labels.text.push_back(std::move(*parsed.pattern));
        return {};
    }},
    {kOptionTextBelow, [](Gathered& g, const char*) -> Refusal {
        g.layoutOption = g.layoutOption != nullptr ? g.layoutOption : "--text-below";
        g.textOption = g.textOption != nullptr ? g.textOption : "--text-below";
        g.labels.textBelow = true;
        return {};
    }},
    {kOptionTextSize, [](Gathered& g, const char* value) -> Refusal {
        std::string_view text(value);
        // "12pt" and "12" both come to 12; as with millimetres, a blank before the unit is
        // refused.
        if (text.ends_with("pt")) {
            text.remove_suffix(2);
        }
        const std::optional<double> size = Number(text);
        g.layoutOption = g.layoutOption != nullptr ? g.layoutOption : "--text-size";
        g.textOption = g.textOption != nullptr ? g.textOption : "--text-size";
        if (!size || !InRangeOf(kOptionTextSize, *size)) {
            return "--text-size needs a size in points from " + FormatNumber(kMinTextSizePt) +
                   " to " + FormatNumber(kMaxTextSizePt) + ", not '" + value + "'";
        }
        g.labels.textSizePt = *size;
        return {};
    }},
    {kOptionFont, [](Gathered& g, const char* value) {
        g.layoutOption = g.layoutOption != nullptr ? g.layoutOption : "--font";
        return Named(g.labels.font, "--font", value, "the name of a font family");
    }},
    {kOptionPrinter, [](Gathered& g, const char* value) {
        // Needs no test for an earlier name, since no other option here writes printerOption.
        g.printerOption = "--printer";
        return Named(g.options.printer, "--printer", value, "the name of a printer queue");
    }},
    {kOptionStyle, [](Gathered& g, const char* value) -> Refusal {
        const std::string style(value);
        // The words must match exactly, capitals included. An unknown one leaves g.style as it
        // was.
        if (style == "standard" || style == "glyphs") {
            g.style = style == "standard" ? BarcodeStyle::Standard : BarcodeStyle::Glyphs;
            return {};
        }
        return "unknown style '" + style + "': use standard or glyphs";
    }},
    {kOptionCheck, [](Gathered& g, const char*) -> Refusal {
        g.options.standard.checkCharacter = true;
        NoteStandardOption(g, "--check");
        return {};
    }},
    {kOptionFullAscii, [](Gathered& g, const char*) -> Refusal {
        g.options.standard.fullAscii = true;
        NoteStandardOption(g, "--full-ascii");
        return {};
    }},
    {kOptionRatio, [](Gathered& g, const char* value) -> Refusal {
        const std::optional<double> ratio = Number(value);
        NoteStandardOption(g, "--ratio");
        if (!ratio || !InRangeOf(kOptionRatio, *ratio)) {
            return "--ratio must be a number from 2.0 to 3.0, not '" + std::string(value) + "'";
        }
        g.options.look.ratio = *ratio;
        return {};
    }},
    {kOptionHeight, [](Gathered& g, const char* value) -> Refusal {
        const std::optional<double> height = Millimetres(value);
        NoteStandardOption(g, "--height");
        // The row decides what is accepted, while the message takes its limits from the two
        // constants. They have to agree, or the user is told a range that isn't the one applied.
        if (!height || !InRangeOf(kOptionHeight, *height)) {
            return "--height needs the bars' height in millimetres from " +
                   FormatNumber(kMinAskedBarHeightMm) + " to " + FormatNumber(kMaxBarHeightMm) +
                   ", not '" + value + "'";
        }
        g.options.look.heightMm = *height;
        return {};
    }},
    {kOptionNoText, [](Gathered& g, const char*) -> Refusal {
        g.options.look.text = false;
        NoteStandardOption(g, "--no-text");
        return {};
    }},
    {kOptionSync, [](Gathered& g, const char*) -> Refusal {
        g.options.sync = true;
        return {};
    }},
    {'j', [](Gathered& g, const char* value) -> Refusal {
        const std::optional<int> jobs = WholeNumber(value);
        g.listOption = g.listOption != nullptr ? g.listOption : "-j";
        g.fileOption = g.fileOption != nullptr ? g.fileOption : "-j";
        // A missing number is tested first, as `*jobs` may be read only when there is one. The int
        // becomes a double for the comparison without loss.
        if (!jobs || !InRangeOf('j', *jobs)) {
            return "-j needs a number of threads from 1 to " + std::to_string(kMaxJobs) +
                   ", not '" + value + "'";
        }
        g.options.jobs = *jobs;
        return {};
    }},
    {'p', [](Gathered& g, const char*) -> Refusal {
        g.options.print = true;
        return {};
    }},
    {'q', [](Gathered& g, const char*) -> Refusal {
        g.options.quiet = true;
        return {};
    }},
    {'h', [](Gathered& g, const char*) -> Refusal {
        // Nothing is shown here, and the options after this one can still be taken or refused;
        // acting on the note is left to the reader of `g`.
        g.help = true;
        return {};
    }},
    {'V', [](Gathered& g, const char*) -> Refusal {
        g.version = true;
        return {};
    }},
};
// clang-format on

} // namespace

Refusal TakeOption(Gathered& g, int key, const char* value) {
    // Searches the list by its `key` member. `value` may be null for entries that ignore it, such
    // as -q, but not for those that read it, as they build strings from it.
    const auto taker = std::ranges::find(kTakers, key, &Taker::key);
    // An option that has a row in the table but no entry in kTakers ends here with a refusal, so a
    // new option needs both.
    return taker == std::end(kTakers) ? "option without a check of its value"
                                      : taker->take(g, value);
}
