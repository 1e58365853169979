// The bounds of orvane-cli's numeric options, read straight from the command line: the
// last value each takes and the first it refuses, at both ends.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "cli/CliOptions.h"

namespace {

struct BoundCase {
    const char* name;
    const char* option;
    const char* value;
    // The value the option took, read from what was decided; unused when refused.
    std::function<double(const CliOptions&)> taken;
    double expected; // ignored when refused
    bool accepted;
};

void PrintTo(const BoundCase& c, std::ostream* out) { *out << c.name; }

std::variant<CliOptions, UsageError> Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "orvane-cli");
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    return ParseCliOptions(static_cast<int>(args.size()), argv.data());
}

double Ratio(const CliOptions& o) { return o.look.ratio; }
double Jobs(const CliOptions& o) { return o.jobs; }
double Height(const CliOptions& o) { return o.look.heightMm.value_or(-1); }

// A batch on threads for -j, else a standard symbol's PNG.
std::vector<std::string> CommandLine(const BoundCase& c) {
    if (std::string(c.option) == "-j") {
        return {c.option, c.value, "-b", "list"};
    }
    return {"--style", "standard", c.option, c.value, "-o", "f.png", "A"};
}

const BoundCase kBounds[] = {
    {"RatioBelowTwo", "--ratio", "1.99", Ratio, 0, false},
    {"RatioTwo", "--ratio", "2", Ratio, 2, true},
    {"RatioThree", "--ratio", "3", Ratio, 3, true},
    {"RatioAboveThree", "--ratio", "3.001", Ratio, 0, false},
    {"JobsZero", "-j", "0", Jobs, 0, false},
    {"JobsOne", "-j", "1", Jobs, 1, true},
    {"JobsSixtyFour", "-j", "64", Jobs, 64, true},
    {"JobsSixtyFive", "-j", "65", Jobs, 0, false},
    {"HeightBelowFiveMm", "--height", "4.99", Height, 0, false},
    {"HeightFiveMm", "--height", "5mm", Height, 5, true},
    {"HeightThousandMm", "--height", "1000", Height, 1000, true},
    {"HeightAboveThousandMm", "--height", "1000.01", Height, 0, false},
};

class OptionBoundsTest : public testing::TestWithParam<BoundCase> {};

TEST_P(OptionBoundsTest, TakesTheBoundsAndRefusesPastThem) {
    const BoundCase& c = GetParam();
    const auto parsed = Parse(CommandLine(c));
    if (!c.accepted) {
        ASSERT_TRUE(std::holds_alternative<UsageError>(parsed));
        // The refusal names the option and the value refused.
        const std::string& message = std::get<UsageError>(parsed).message;
        EXPECT_NE(message.find(c.option), std::string::npos) << message;
        EXPECT_NE(message.find(std::string("'") + c.value + "'"), std::string::npos) << message;
        return;
    }
    ASSERT_TRUE(std::holds_alternative<CliOptions>(parsed)) << std::get<UsageError>(parsed).message;
    EXPECT_EQ(c.taken(std::get<CliOptions>(parsed)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Options, OptionBoundsTest, testing::ValuesIn(kBounds),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
