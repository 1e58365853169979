#include "RunProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace {

std::FILE* TemporaryFile(const std::string& content) {
    std::FILE* file = std::tmpfile();
    if (file == nullptr) {
        throw std::runtime_error("tmpfile failed");
    }
    std::fwrite(content.data(), 1, content.size(), file);
    std::fflush(file);
    std::rewind(file);
    return file;
}

std::string ReadAll(std::FILE* file) {
    std::rewind(file);
    std::string text;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, n);
    }
    std::fclose(file);
    return text;
}

void ReadAvailable(int fd, std::string& text) {
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

} // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options) {
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    const std::string folder = options.workingFolder.string();

    std::FILE* in = TemporaryFile(options.input);
    std::FILE* out = TemporaryFile("");
    std::FILE* err = options.stderrIsTerminal ? nullptr : TemporaryFile("");
    int master = -1;
    std::string slaveName;
    if (options.stderrIsTerminal) {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
            throw std::runtime_error("no pseudo-terminal");
        }
        slaveName = ptsname(master);
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    }

    const pid_t pid = fork();
    if (pid < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid == 0) {
        // Only async-signal-safe calls from here to exec.
        if (!folder.empty() && chdir(folder.c_str()) != 0) {
            _exit(126);
        }
        dup2(fileno(in), STDIN_FILENO);
        dup2(fileno(out), STDOUT_FILENO);
        if (err != nullptr) {
            dup2(fileno(err), STDERR_FILENO);
        } else {
            setsid();
            const int slave = open(slaveName.c_str(), O_RDWR);
            if (slave < 0) {
                _exit(126);
            }
            dup2(slave, STDERR_FILENO);
        }
        if (options.fileSizeLimit) {
            signal(SIGXFSZ, SIG_IGN); // stays ignored across exec
            const rlimit limit{*options.fileSizeLimit, *options.fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        execvp(args[0], args.data());
        _exit(127);
    }

    ProcessResult result;
    int status = 0;
    if (master >= 0) {
        // Drain the terminal while the child runs, so that it never blocks on it.
        while (waitpid(pid, &status, WNOHANG) == 0) {
            pollfd poller{master, POLLIN, 0};
            poll(&poller, 1, 20);
            ReadAvailable(master, result.err);
        }
        ReadAvailable(master, result.err);
        close(master);
    } else {
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    std::fclose(in);
    result.out = ReadAll(out);
    if (err != nullptr) {
        result.err = ReadAll(err);
    }
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}
