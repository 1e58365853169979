#include "CliOptions.h"

#include <getopt.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

const char* const kUsage = "Usage: orvane-cli [-a] [-c COLOR] -o FILE CODE\n"
                           "       orvane-cli [-a] [-c COLOR] -b LIST [-d DIR] [--sync]\n"
                           "       orvane-cli [-a] [-c COLOR] -p [-o FILE] CODE\n"
                           "       orvane-cli [-a] [-c COLOR] -p -b LIST [-d DIR] [--sync]\n"
                           "       orvane-cli -h | --help        orvane-cli -V | --version\n";

const char* const kHelp =
    "Writes Code 39 barcodes of numeric codes as 1-bit BMP files, or prints them.\n"
    "\n"
    "  -a, --asterisk         wrap the code in the start/stop character '*'\n"
    "  -c, --color COLOR      bar colour: black (default), red, green or blue\n"
    "  -o, --output FILE      write the barcode of CODE to FILE ('-': standard output)\n"
    "  -b, --batch LIST       read codes from LIST, one per line ('-': standard input),\n"
    "                         and write each to DIR/CODE.bmp\n"
    "  -d, --directory DIR    folder for the batch's files (default '.'), made if missing\n"
    "      --sync             flush each file of a batch to disk before it takes its\n"
    "                         name, as -o FILE always does (slower)\n"
    "  -p, --print            print each barcode on the default printer, black on white,\n"
    "                         one job per code; with -b, files are written only if -d\n"
    "                         is given as well\n"
    "  -h, --help             show this help and exit\n"
    "  -V, --version          show the version and exit\n"
    "\n"
    "A code is 0 to 18 digits; an empty code needs -a.\n"
    "Exit status: 0 success, 1 a file could not be written, a barcode could not be\n"
    "printed, a batch line was refused or the list could not be read, 2 a usage error\n"
    "or a refused code.\n";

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

} // namespace

std::variant<CliOptions, UsageError> ParseCliOptions(int argc, char* argv[]) {
    // Long options without a short form take values beyond any character.
    constexpr int kSyncOption = 256;
    // One option a line.
    // clang-format off
    static const option kLongOptions[] = {
        {"asterisk", no_argument, nullptr, 'a'},
        {"color", required_argument, nullptr, 'c'},
        {"output", required_argument, nullptr, 'o'},
        {"batch", required_argument, nullptr, 'b'},
        {"directory", required_argument, nullptr, 'd'},
        {"print", no_argument, nullptr, 'p'},
        {"sync", no_argument, nullptr, kSyncOption},
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, 'V'},
        {nullptr, 0, nullptr, 0},
    };
    // clang-format on

    CliOptions options;
    bool haveOutput = false;
    bool haveBatch = false;
    bool haveDirectory = false;
    bool help = false;
    bool version = false;

    opterr = 0; // we word the errors ourselves
    optind = 0; // restart scanning, also when called more than once
    int opt;
    while ((opt = getopt_long(argc, argv, ":ac:o:b:d:phV", kLongOptions, nullptr)) != -1) {
        switch (opt) {
        case 'a':
            options.asterisk = true;
            break;
        case 'c':
            if (!ParseBarColor(optarg, options.color)) {
                return UsageError{"unknown colour '" + std::string(optarg) +
                                  "': use black, red, green or blue"};
            }
            break;
        case 'o':
            options.output = optarg;
            haveOutput = true;
            break;
        case 'b':
            options.list = optarg;
            haveBatch = true;
            break;
        case 'd':
            options.directory = optarg;
            haveDirectory = true;
            break;
        case 'p':
            options.print = true;
            break;
        case kSyncOption:
            options.sync = true;
            break;
        case 'h':
            help = true;
            break;
        case 'V':
            version = true;
            break;
        case ':':
            return UsageError{"option '" + std::string(argv[optind - 1]) + "' needs a value"};
        default:
            return UsageError{Unrecognised(argv[optind - 1], optopt, kLongOptions)};
        }
    }
    const int operands = argc - optind;

    if (help || version) {
        options.action = help ? CliAction::ShowHelp : CliAction::ShowVersion;
        return options;
    }
    if (haveOutput && haveBatch) {
        return UsageError{"-o and -b cannot be used together"};
    }
    if (haveBatch) {
        if (operands != 0) {
            return UsageError{"a batch takes its codes from LIST, not from the command line"};
        }
        options.action = CliAction::WriteBatch;
        options.writeFiles = !options.print || haveDirectory;
        return options;
    }
    if (haveDirectory) {
        return UsageError{"-d only goes with -b"};
    }
    if (!haveOutput && !options.print) {
        return UsageError{"say where to write: -o FILE, -b LIST or -p"};
    }
    if (operands != 1) {
        return UsageError{operands == 0 ? "no CODE given" : "more than one CODE given"};
    }
    options.action = CliAction::WriteOne;
    options.writeFiles = haveOutput;
    options.code = argv[optind];
    return options;
}
