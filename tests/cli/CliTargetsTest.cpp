// orvane-cli writing to links, pipes and existing files: written into or followed, never
// replaced; flushed to disk for one file and for a batch with --sync; and a batch stopped
// by a signal leaves no temporary file.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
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

// All that can be read from a descriptor opened without waiting, whose writer has ended.
Bytes ReadToTheEnd(int fd) {
    Bytes bytes;
    std::uint8_t buffer[4096];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) {
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return bytes;
}

TEST_F(CliTest, AFifoIsWrittenIntoForItsReader) {
    ASSERT_EQ(::mkfifo((folder / "pipe.bmp").c_str(), 0644), 0);
    // The test reads the pipe, open before orvane-cli starts; the file fits the pipe's
    // buffer.
    const int reader = ::open((folder / "pipe.bmp").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);

    const ProcessResult r = Run({"-a", "-o", "pipe.bmp", "7"});
    const Bytes read = ReadToTheEnd(reader);
    ::close(reader);
    ASSERT_TRUE(fs::is_fifo(folder / "pipe.bmp")) << "the pipe was replaced";
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(read, WindowlessBmp("7", true, BarColor::Black));
    EXPECT_EQ(folder.Names(), std::set<std::string>{"pipe.bmp"});
}

TEST_F(CliTest, AFifoThatNothingReadsIsRefusedSoon) {
    ASSERT_EQ(::mkfifo((folder / "pipe.bmp").c_str(), 0644), 0);
    // A wait for a reader would be ended by timeout.
    ProcessOptions options;
    options.workingFolder = folder.Path();
    const ProcessResult r =
        RunProcess({"timeout", "60", ORVANE_CLI, "-a", "-o", "pipe.bmp", "7"}, options);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "orvane-cli: cannot write pipe.bmp: nothing is reading from it\n");
    EXPECT_TRUE(fs::is_fifo(folder / "pipe.bmp"));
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

// The names that files take in a folder, as they take them: made there, or moved there
// from a temporary name.
class FolderWatch {
public:
    explicit FolderWatch(const fs::path& folder) : m_fd(::inotify_init1(IN_CLOEXEC)) {
        if (m_fd < 0 || ::inotify_add_watch(m_fd, folder.c_str(), IN_CREATE | IN_MOVED_TO) < 0) {
            throw std::runtime_error("cannot watch " + folder.string());
        }
    }
    ~FolderWatch() { ::close(m_fd); }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Waits until every one of `names` has been named; false when the names stop coming
    // (for a minute: the program has ended or hangs).
    bool WaitFor(std::set<std::string> names) {
        while (!names.empty()) {
            pollfd poller{m_fd, POLLIN, 0};
            if (::poll(&poller, 1, 60000) != 1) {
                return false;
            }
            alignas(inotify_event) char buffer[4096];
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0) {
                    names.erase(event->name);
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return true;
    }

private:
    int m_fd;
};

std::vector<std::string> Codes(int count) {
    std::vector<std::string> codes;
    for (int i = 0; i < count; ++i) {
        codes.push_back(std::to_string(100000 + i));
    }
    return codes;
}

// A batch whose list comes down a pipe that the test fills: orvane-cli finishes each line
// it has read before it reads on, so once the files of the lines fed have their names, the
// batch is in the middle of its list, waiting for more.
class FedBatch {
public:
    FedBatch(const fs::path& folder, std::vector<std::string> codes) : m_codes(std::move(codes)) {
        ProcessOptions options;
        options.workingFolder = folder;
        options.inputPipe = true;
        // On threads, whatever the machine's cores.
        m_cli.emplace(std::vector<std::string>{ORVANE_CLI, "-q", "-j", "4", "-b", "-", "-d", "out"},
                      options);
    }

    const std::vector<std::string>& Codes() const { return m_codes; }

    // Feeds the first `lines` codes and waits until their files have their names.
    bool FeedAndWait(FolderWatch& watch, std::size_t lines) {
        std::string list;
        std::set<std::string> names;
        for (std::size_t i = 0; i < lines; ++i) {
            list += m_codes[i] + "\n";
            names.insert(m_codes[i] + ".bmp");
        }
        m_cli->Feed(list);
        return watch.WaitFor(names);
    }

    RunningProcess& Cli() { return *m_cli; }

private:
    std::vector<std::string> m_codes;
    std::optional<RunningProcess> m_cli;
};

TEST_P(CliSignalTest, StoppedInTheMiddleOfABatchOfReplacementsItLeavesNoTemporaryFile) {
    const int signo = GetParam();
    // Codes whose files exist: each is replaced through a temporary file; the first 16 one
    // at a time, the rest on threads.
    const fs::path out = folder.Path() / "out";
    fs::create_directory(out);
    for (const std::string& code : Codes(80)) {
        WriteBytes(out / (code + ".bmp"), AsBytes("old"));
    }
    FolderWatch watch(out);
    FedBatch batch(folder.Path(), Codes(80));

    ASSERT_TRUE(batch.FeedAndWait(watch, 40));
    ::kill(batch.Cli().Pid(), signo);
    const ProcessResult r = batch.Cli().Wait();

    EXPECT_EQ(r.exitCode, 128 + signo) << r.err;
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(out)) {
        names.insert(entry.path().filename().string());
    }
    std::set<std::string> expected;
    for (std::size_t i = 0; i < batch.Codes().size(); ++i) {
        const std::string& code = batch.Codes()[i];
        expected.insert(code + ".bmp");
        EXPECT_EQ(ReadBytes(out / (code + ".bmp")),
                  i < 40 ? WindowlessBmp(code, false, BarColor::Black) : AsBytes("old"))
            << code;
    }
    EXPECT_EQ(names, expected) << "no temporary file left behind";
}

TEST_F(CliTest, StoppedInTheMiddleOfAThreadedBatchOfNewFilesItLeavesTheWholeFilesOfTheFirstCodes) {
    const fs::path out = folder.Path() / "out";
    fs::create_directory(out);
    FolderWatch watch(out);
    FedBatch batch(folder.Path(), Codes(400));

    ASSERT_TRUE(batch.FeedAndWait(watch, 200));
    ::kill(batch.Cli().Pid(), SIGTERM);
    const ProcessResult r = batch.Cli().Wait();

    EXPECT_EQ(r.exitCode, 128 + SIGTERM) << r.err;
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(out)) {
        names.insert(entry.path().filename().string());
    }
    std::set<std::string> expected;
    for (std::size_t i = 0; i < 200; ++i) {
        const std::string& code = batch.Codes()[i];
        expected.insert(code + ".bmp");
        EXPECT_EQ(ReadBytes(out / (code + ".bmp")), WindowlessBmp(code, false, BarColor::Black));
    }
    EXPECT_EQ(names, expected) << "the files of the lines fed, whole, and no other";
}

INSTANTIATE_TEST_SUITE_P(Signals, CliSignalTest, testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

} // namespace
