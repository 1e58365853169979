// The dialog program sets up its signals as orvane-cli does: SIGINT, SIGTERM and SIGHUP
// remove its temporary files before it ends, and SIGXFSZ is ignored, so that a file size
// limit makes a save fail with a message instead of ending the program.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/RunProcess.h"

#ifndef ORVANE_APP
#error "ORVANE_APP must name the dialog program"
#endif

namespace {

// A signal mask of /proc/PID/status ("SigCgt", "SigIgn"), bit n - 1 for signal n.
std::uint64_t SignalMask(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(field + ":")) {
            return std::stoull(line.substr(field.size() + 1), nullptr, 16);
        }
    }
    return 0;
}

constexpr std::uint64_t Bit(int signo) { return std::uint64_t{1} << (signo - 1); }

TEST(StartUp, CatchesTheEndingSignalsAndIgnoresTheFileSizeSignal) {
    RunningProcess app({ORVANE_APP});
    const std::uint64_t caught = Bit(SIGINT) | Bit(SIGTERM) | Bit(SIGHUP);
    // However long the start takes on a busy machine; unless the program ends first.
    while ((SignalMask(app.Pid(), "SigCgt") & caught) != caught && !HasEnded(app.Pid())) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(SignalMask(app.Pid(), "SigCgt") & caught, caught);
    EXPECT_NE(SignalMask(app.Pid(), "SigIgn") & Bit(SIGXFSZ), 0u);

    ::kill(app.Pid(), SIGTERM);
    EXPECT_EQ(app.Wait().exitCode, 128 + SIGTERM);
}

struct NoDisplayCase {
    const char* name;
    std::vector<std::string> environment; // for env, after -u of the display variables
    const char* said;
};

void PrintTo(const NoDisplayCase& c, std::ostream* os) { *os << c.name; }

class NoDisplay : public testing::TestWithParam<NoDisplayCase> {};

// Without a display the program says so and ends with status 1, not Qt's abort.
TEST_P(NoDisplay, SaysSoAndEndsWithStatusOne) {
    std::vector<std::string> command{
        "env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM"};
    command.insert(command.end(), GetParam().environment.begin(), GetParam().environment.end());
    command.push_back(ORVANE_APP);
    const ProcessResult r = RunProcess(command);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, std::string("orvane: cannot open the display (") + GetParam().said +
                         "); orvane-cli makes barcodes without one\n");
    EXPECT_EQ(r.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Displays, NoDisplay,
    testing::Values(NoDisplayCase{"None", {}, "DISPLAY is not set"},
                    // A display number that no server has: a socket that is not there.
                    NoDisplayCase{"Gone", {"DISPLAY=:8765"}, "DISPLAY is :8765"},
                    NoDisplayCase{"PlatformMissing",
                                  {"QT_QPA_PLATFORM=nosuchplatform"},
                                  "DISPLAY is not set, QT_QPA_PLATFORM is nosuchplatform"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
