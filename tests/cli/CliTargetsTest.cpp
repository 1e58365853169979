// orvane-cli writing to links, pipes and existing files: written into or followed, never
// replaced; flushed to disk for one file and for a batch with --sync; and a batch stopped
// by a signal leaves no temporary file.
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "tests/support/SystemCalls.h"

namespace {

namespace fs = std::filesystem;

TEST_F(CliTest, ALinkToStandardOutputWritesThere) {
    fs::create_symlink("/proc/self/fd/1", folder / "out.bmp"); // as /dev/stdout is
    const Bytes expected = WindowlessBmp("42", false, BarColor::Black);

    // Standard output a file.
    ProcessResult r = Run({"-o", "out.bmp", "42"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(AsBytes(r.out), expected);

    // Standard output a pipe.
    ProcessOptions options;
    options.workingFolder = folder.Path();
    r = RunProcess({"sh", "-c", "\"$0\" -o out.bmp 42 | cat", ORVANE_CLI}, options);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(AsBytes(r.out), expected);

    EXPECT_EQ(fs::read_symlink(folder / "out.bmp"), "/proc/self/fd/1");
    EXPECT_EQ(folder.Names(), std::set<std::string>{"out.bmp"});
}

TEST_F(CliTest, AFifoIsWrittenIntoForItsReader) {
    ASSERT_EQ(::mkfifo((folder / "pipe.bmp").c_str(), 0644), 0);
    ProcessOptions options;
    options.workingFolder = folder.Path();
    RunningProcess reader({"cat", "pipe.bmp"}, options);

    const ProcessResult r = Run({"-a", "-o", "pipe.bmp", "7"});
    ASSERT_TRUE(fs::is_fifo(folder / "pipe.bmp")) << "the pipe was replaced";
    const ProcessResult read = reader.Wait();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(AsBytes(read.out), WindowlessBmp("7", true, BarColor::Black));
    EXPECT_EQ(folder.Names(), std::set<std::string>{"pipe.bmp"});
}

struct SyncCase {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> calls; // fsync and the calls that name files, in order
    friend void PrintTo(const SyncCase& c, std::ostream* os) { *os << c.name; }
};

class CliSyncTest : public CliTest, public testing::WithParamInterface<SyncCase> {};

TEST_P(CliSyncTest, FlushesToDiskWhatIsMeantToLast) {
    WriteBytes(folder / "codes.txt", AsBytes("1\n2\n"));
    std::vector<std::string> command =
        StraceCommand(folder / "strace.log", "fsync,fdatasync,sync_file_range,linkat,rename");
    command.push_back(ORVANE_CLI);
    command.insert(command.end(), GetParam().args.begin(), GetParam().args.end());
    ProcessOptions options;
    options.workingFolder = folder.Path();

    const ProcessResult r = RunProcess(command, options);

    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(CallNames(ReadText(folder / "strace.log")), GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, CliSyncTest,
    testing::Values(
        // The file, then the folder that holds its name.
        SyncCase{"OneFile", {"-o", "one.bmp", "1"}, {"fsync", "linkat", "fsync"}},
        SyncCase{"Batch", {"-b", "codes.txt", "-d", "out"}, {"linkat", "linkat"}},
        SyncCase{"BatchWithSync",
                 {"--sync", "-b", "codes.txt", "-d", "out"},
                 {"fsync", "linkat", "fsync", "fsync", "linkat", "fsync"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CliTest, ABatchOnThreadsWithSyncFlushesEachFileAndItsFolder) {
    std::string list;
    for (int i = 0; i < 40; ++i) {
        list += std::to_string(100 + i) + "\n";
    }
    WriteBytes(folder / "codes.txt", AsBytes(list));
    std::vector<std::string> command = StraceCommand(folder / "strace.log", "fsync,linkat");
    command.insert(command.end(),
                   {ORVANE_CLI, "--sync", "-j", "4", "-b", "codes.txt", "-d", "out"});
    ProcessOptions options;
    options.workingFolder = folder.Path();

    const ProcessResult r = RunProcess(command, options);

    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> calls = CallNames(ReadText(folder / "strace.log"));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "linkat"), 40);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "fsync"), 80) << "each file, then its folder";
}

class CliSignalTest : public CliTest, public testing::WithParamInterface<int> {};

// The names of the files made in a folder, as they are made.
class FolderWatch {
public:
    explicit FolderWatch(const fs::path& folder) : m_fd(::inotify_init1(IN_CLOEXEC)) {
        if (m_fd < 0 || ::inotify_add_watch(m_fd, folder.c_str(), IN_CREATE) < 0) {
            throw std::runtime_error("cannot watch " + folder.string());
        }
    }
    ~FolderWatch() { ::close(m_fd); }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // The next name made, or "" when none comes for ten seconds.
    std::string Next() {
        while (m_pending.empty()) {
            pollfd poller{m_fd, POLLIN, 0};
            if (::poll(&poller, 1, 10000) != 1) {
                return "";
            }
            alignas(inotify_event) char buffer[4096];
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0) {
                    m_pending.push_back(event->name);
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        const std::string name = m_pending.front();
        m_pending.pop_front();
        return name;
    }

private:
    int m_fd;
    std::deque<std::string> m_pending;
};

// Stops a process and waits until it has stopped; false when it ended instead.
bool Halt(pid_t pid) {
    ::kill(pid, SIGSTOP);
    siginfo_t info{};
    // WNOWAIT: an end stays to be collected by whoever waits for the process.
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WSTOPPED | WEXITED | WNOWAIT) == 0 &&
           info.si_code == CLD_STOPPED;
}

TEST_P(CliSignalTest, StoppedInTheMiddleOfABatchOfReplacementsItLeavesNoTemporaryFile) {
    const int signo = GetParam();
    // Many codes whose files exist: each is replaced through a temporary file.
    const fs::path out = folder.Path() / "out";
    fs::create_directory(out);
    std::string list;
    for (int i = 0; i < 3000; ++i) {
        const std::string code = std::to_string(100000 + i);
        list += code + "\n";
        WriteBytes(out / (code + ".bmp"), AsBytes("old"));
    }
    WriteBytes(folder / "codes.txt", AsBytes(list));
    FolderWatch made(out);
    ProcessOptions options;
    options.workingFolder = folder.Path();
    // On threads, whatever the machine's cores.
    RunningProcess cli({ORVANE_CLI, "-j", "4", "-b", "codes.txt", "-d", "out"}, options);

    // Once some files are replaced, halt the batch while one of its temporary files is
    // there, and signal it then.
    bool signalled = false;
    int temporaries = 0;
    for (std::string name; !signalled && !(name = made.Next()).empty();) {
        if (!name.starts_with('.') || ++temporaries < 100) {
            continue;
        }
        if (!Halt(cli.Pid())) {
            break;
        }
        if (fs::exists(out / name)) {
            ::kill(cli.Pid(), signo);
            signalled = true;
        }
        ::kill(cli.Pid(), SIGCONT);
    }
    const ProcessResult r = cli.Wait();

    ASSERT_TRUE(signalled) << "no temporary file was seen";
    EXPECT_EQ(r.exitCode, 128 + signo) << r.err;
    int replaced = 0;
    for (const auto& entry : fs::directory_iterator(out)) {
        const std::string name = entry.path().filename().string();
        EXPECT_FALSE(name.starts_with('.')) << "left behind: " << name;
        const Bytes bytes = ReadBytes(entry.path());
        if (bytes != AsBytes("old")) {
            EXPECT_EQ(bytes, WindowlessBmp(entry.path().stem().string(), false, BarColor::Black));
            ++replaced;
        }
    }
    EXPECT_GT(replaced, 0);
    EXPECT_LT(replaced, 3000);
}

TEST_F(CliTest, StoppedInTheMiddleOfAThreadedBatchOfNewFilesItLeavesTheWholeFilesOfTheFirstCodes) {
    const fs::path out = folder.Path() / "out";
    fs::create_directory(out);
    std::vector<std::string> codes;
    std::string list;
    for (int i = 0; i < 3000; ++i) {
        codes.push_back(std::to_string(100000 + i));
        list += codes.back() + "\n";
    }
    WriteBytes(folder / "codes.txt", AsBytes(list));
    FolderWatch made(out);
    ProcessOptions options;
    options.workingFolder = folder.Path();
    RunningProcess cli({ORVANE_CLI, "-j", "4", "-b", "codes.txt", "-d", "out"}, options);

    // Files are made on four threads: signal the batch once 200 have their names.
    int named = 0;
    while (named < 200 && !made.Next().empty()) {
        ++named;
    }
    ::kill(cli.Pid(), SIGTERM);
    const ProcessResult r = cli.Wait();

    ASSERT_EQ(named, 200) << r.err;
    EXPECT_EQ(r.exitCode, 128 + SIGTERM) << r.err;
    // Files take their names in list order: those there are the first codes' files, whole.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(out)) {
        names.insert(entry.path().filename().string());
    }
    ASSERT_GE(names.size(), 200u);
    ASSERT_LT(names.size(), codes.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        ASSERT_TRUE(names.contains(codes[i] + ".bmp")) << "missing: " << codes[i];
        EXPECT_EQ(ReadBytes(out / (codes[i] + ".bmp")),
                  WindowlessBmp(codes[i], false, BarColor::Black));
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, CliSignalTest, testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

} // namespace
