#include "CliOptions.h"

#include <getopt.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "GatheredOptions.h"
#include "OptionTable.h"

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

// getopt_long's tables, made from the option table: the long options and the short letters.
struct GetoptTables {
    std::vector<option> longOptions;
    std::string shortOptions = ":"; // ':' first: a missing value is told apart
};

const GetoptTables& Tables() {
    static const GetoptTables tables = [] {
        GetoptTables t;
        for (const OptionRow& row : OptionTable()) {
            t.longOptions.push_back(
                {row.name, row.takesValue ? required_argument : no_argument, nullptr, row.key});
            if (const char letter = ShortName(row); letter != '\0') {
                t.shortOptions.push_back(letter);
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
        if (FindOption(key) == nullptr) {
            return UsageError{Unrecognised(argv[optind - 1], optopt, tables.longOptions.data())};
        }
        Refusal refusal = TakeOption(gathered, key, optarg);
        if (!refusal.empty()) {
            return UsageError{std::move(refusal)};
        }
    }
    const int operands = argc - optind;
    return Decide(std::move(gathered), operands, operands > 0 ? argv[optind] : nullptr);
}
