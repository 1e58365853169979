// orvane-cli -o - on a terminal: refused, as gzip refuses; into a pipe it writes as ever.
// The program runs on a real pseudo-terminal.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string>
#include <vector>

#include "CliFixture.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

struct TerminalRun {
    int exitCode = -1;
    std::string terminal; // everything the program wrote to the terminal
    std::string pipe;     // standard output, when it was a pipe
};

void ReadAvailable(int fd, std::string& text) {
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

// Runs orvane-cli with standard input and standard error on a new pseudo-terminal, and
// standard output on that terminal too, or on a pipe.
TerminalRun RunOnTerminal(std::vector<std::string> args, bool outputToPipe) {
    args.insert(args.begin(), ORVANE_CLI);
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    int pipeEnds[2] = {-1, -1};
    if (outputToPipe && pipe(pipeEnds) != 0) {
        throw std::runtime_error("pipe failed");
    }

    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid < 0) {
        throw std::runtime_error("forkpty failed");
    }
    if (pid == 0) {
        if (outputToPipe) {
            dup2(pipeEnds[1], STDOUT_FILENO);
            close(pipeEnds[0]);
            close(pipeEnds[1]);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }

    TerminalRun run;
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    if (outputToPipe) {
        close(pipeEnds[1]);
        fcntl(pipeEnds[0], F_SETFL, fcntl(pipeEnds[0], F_GETFL) | O_NONBLOCK);
    }
    // Drain the terminal and the pipe while the child runs, so that it never blocks.
    int status = 0;
    for (bool running = true; running;) {
        running = waitpid(pid, &status, WNOHANG) == 0;
        pollfd fds[2] = {{master, POLLIN, 0}, {pipeEnds[0], POLLIN, 0}};
        poll(fds, outputToPipe ? 2 : 1, running ? 20 : 0);
        if (fds[0].revents & POLLIN) {
            ReadAvailable(master, run.terminal); // EIO once the child has gone
        }
        if (outputToPipe && (fds[1].revents & (POLLIN | POLLHUP))) {
            ReadAvailable(pipeEnds[0], run.pipe);
        }
    }
    close(master);
    if (outputToPipe) {
        close(pipeEnds[0]);
    }
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

TEST(CliTerminal, RefusesToWriteTheImageToATerminal) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"short option", {"-o", "-", "123"}},
        {"long option", {"-a", "-c", "red", "--output=-", "4711"}},
        {"printing too, which is not started", {"-p", "-o", "-", "123"}},
    };
    for (const Case& c : cases) {
        const TerminalRun run = RunOnTerminal(c.args, false);
        EXPECT_EQ(run.exitCode, 2) << c.name;
        EXPECT_THAT(run.terminal,
                    HasSubstr("orvane-cli: refusing to write the barcode image to a terminal: "
                              "redirect standard output or use -o FILE"))
            << c.name;
        EXPECT_THAT(run.terminal, Not(HasSubstr("BM"))) << c.name << ": a BMP header";
    }
}

TEST(CliTerminal, WritesIntoAPipeAsEver) {
    const TerminalRun run = RunOnTerminal({"-a", "-c", "blue", "-o", "-", "12345"}, true);
    EXPECT_EQ(run.exitCode, 0) << run.terminal;
    EXPECT_EQ(AsBytes(run.pipe), WindowlessBmp("12345", true, BarColor::Blue));
}

} // namespace
