// orvane-cli's table of options, from which getopt's tables, --help and the shell
// completion are made: every row is an option that parses, and --help shows each.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <variant>
#include <vector>

#include "CliOptions.h"
#include "OptionTable.h"

namespace {

// What ParseCliOptions says of a command line; empty when it takes it.
std::string Refusal(std::vector<std::string> args) {
    args.insert(args.begin(), "orvane-cli");
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    const auto parsed = ParseCliOptions(static_cast<int>(args.size()), argv.data());
    const auto* error = std::get_if<UsageError>(&parsed);
    return error != nullptr ? error->message : "";
}

TEST(OptionTable, NamesAndKeysAreEachOnce) {
    std::set<std::string> names;
    std::set<int> keys;
    for (const OptionRow& option : OptionTable()) {
        EXPECT_TRUE(names.insert(option.name).second) << option.name;
        EXPECT_TRUE(keys.insert(option.key).second) << option.name;
        EXPECT_EQ(FindOption(option.key), &option) << option.name;
        EXPECT_NE(option.help, nullptr) << option.name;
        EXPECT_NE(option.summary, nullptr) << option.name;
        EXPECT_EQ(option.values == ValueKind::Words, option.words != nullptr) << option.name;
        if (option.values != ValueKind::Free) {
            EXPECT_TRUE(option.takesValue) << option.name << " completes a value it takes";
        }
    }
    EXPECT_EQ(FindOption('x'), nullptr);
}

// Each option is known to getopt under its names, takes a value when its row says so, and
// has its value checked: none is an unknown option, none goes without a value.
TEST(OptionTable, EveryOptionParses) {
    for (const OptionRow& option : OptionTable()) {
        std::vector<std::string> forms = {std::string("--") + option.name};
        if (const char letter = ShortName(option); letter != '\0') {
            forms.push_back(std::string("-") + letter);
        }
        for (const std::string& form : forms) {
            if (option.takesValue) {
                EXPECT_EQ(Refusal({form}), "option '" + form + "' needs a value");
            } else {
                EXPECT_THAT(Refusal({form, "--help"}), ::testing::IsEmpty()) << form;
            }
        }
        const std::string taken = Refusal({std::string("--") + option.name, "1", "--help"});
        EXPECT_THAT(taken, ::testing::Not(::testing::HasSubstr("unknown option"))) << option.name;
        EXPECT_THAT(taken, ::testing::Not(::testing::HasSubstr("without a check"))) << option.name;
    }
}

// --help shows each option at the start of its line, the options that labels take
// differently twice.
TEST(OptionTable, HelpShowsEveryOption) {
    const std::string help = HelpText();
    for (const OptionRow& option : OptionTable()) {
        const char letter = ShortName(option);
        const std::string head = letter != '\0'
                                     ? std::string("\n  -") + letter + ", --" + option.name
                                     : std::string("\n      --") + option.name;
        std::size_t count = 0;
        for (std::size_t at = help.find(head + ' '); at != std::string::npos;
             at = help.find(head + ' ', at + 1)) {
            ++count;
        }
        EXPECT_EQ(count, option.labelsHelp != nullptr ? 2U : 1U) << option.name;
    }
}

} // namespace
