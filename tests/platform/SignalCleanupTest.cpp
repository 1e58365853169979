// Files noted for removal go when SIGINT, SIGTERM or SIGHUP end the process, which then
// ends by the signal as usual.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/SignalCleanup.h"
#include "tests/support/Bytes.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

namespace {

using Names = std::set<std::string>;

class SignalCleanupTest : public testing::TestWithParam<int> {};

TEST_P(SignalCleanupTest, RemovesTheNotedFilesAndEndsByTheSignal) {
    const int signo = GetParam();
    TempFolder folder;
    const int status = InChild([&] {
        InstallSignalCleanup();
        for (const char* name : {"noted", "released", "unnoted"}) {
            WriteBytes(folder / name, AsBytes(name));
        }
        const RemovedOnSignal noted(folder / "noted");
        RemovedOnSignal released(folder / "released");
        released.Release();
        ::raise(signo);
        return 0;
    });
    EXPECT_EQ(status, 128 + signo);
    EXPECT_EQ(folder.Names(), (Names{"released", "unnoted"}));
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalCleanupTest, testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

TEST(SignalCleanup, ASignalIgnoredAtTheStartStaysIgnored) {
    TempFolder folder;
    const int status = InChild([&] {
        ::signal(SIGHUP, SIG_IGN); // as nohup starts a program
        InstallSignalCleanup();
        WriteBytes(folder / "noted", AsBytes("noted"));
        const RemovedOnSignal noted(folder / "noted");
        ::raise(SIGHUP);
        return 0;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(folder.Names(), Names{"noted"});
}

// Where the handler that was in place leaves a mark; set before it is installed.
char g_mark[4096];

extern "C" void LeaveMark(int) { ::close(::open(g_mark, O_WRONLY | O_CREAT, 0644)); }

TEST(SignalCleanup, HandsOverToTheHandlerThatWasInPlace) {
    // As the page module's copy of the handlers does to orvane-cli's.
    TempFolder folder;
    const int status = InChild([&] {
        std::snprintf(g_mark, sizeof g_mark, "%s", (folder / "mark").c_str());
        ::signal(SIGTERM, LeaveMark);
        InstallSignalCleanup();
        InstallSignalCleanup(); // once more changes nothing
        WriteBytes(folder / "noted", AsBytes("noted"));
        const RemovedOnSignal noted(folder / "noted");
        ::raise(SIGTERM);
        return 0;
    });
    EXPECT_EQ(status, 128 + SIGTERM);
    EXPECT_EQ(folder.Names(), Names{"mark"});
}

TEST(SignalCleanup, RemovesTheNotedFilesWhileOtherThreadsNoteAndRelease) {
    TempFolder folder;
    const int status = InChild([&] {
        InstallSignalCleanup();
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t) {
            // Names of files that do not exist: only the noting is exercised.
            threads.emplace_back([&, t] {
                const std::string name = folder / ("passing-" + std::to_string(t));
                for (;;) {
                    RemovedOnSignal passing(name);
                }
            });
        }
        std::vector<RemovedOnSignal> kept;
        for (int i = 0; i < 40; ++i) {
            const std::string name = folder / ("kept-" + std::to_string(i));
            WriteBytes(name, AsBytes("kept"));
            kept.emplace_back(name);
        }
        WriteBytes(folder / "unnoted", AsBytes("unnoted"));
        ::raise(SIGTERM); // the threads still running
        return 0;         // not reached: the threads would end the process with SIGABRT
    });
    EXPECT_EQ(status, 128 + SIGTERM);
    EXPECT_EQ(folder.Names(), Names{"unnoted"});
}

} // namespace
