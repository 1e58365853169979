#include "SystemCalls.h"

#include <unistd.h>

#include <cctype>
#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "Bytes.h"
#include "ChildProcess.h"
#include "RunProcess.h"
#include "TempFolder.h"

namespace {

// Whether a process has a tracer attached.
bool IsTraced(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("TracerPid:")) {
            return std::stoi(line.substr(10)) != 0;
        }
    }
    return false;
}

} // namespace

std::vector<std::string> CallNames(const std::string& log) {
    std::vector<std::string> names;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        std::size_t start = 0; // after the process number that -f puts first
        while (start < line.size() &&
               (std::isdigit(static_cast<unsigned char>(line[start])) || line[start] == ' ')) {
            ++start;
        }
        const std::size_t paren = line.find('(', start);
        // Signals ("--- SIGTERM ...") and exits ("+++ exited ...") are no calls.
        if (paren != std::string::npos && std::isalpha(static_cast<unsigned char>(line[start]))) {
            names.push_back(line.substr(start, paren - start));
        }
    }
    return names;
}

std::vector<std::string> StraceCommand(const std::string& log, const std::string& calls) {
    // LeakSanitizer cannot work under a tracer: in the sanitizer build it would fail the run.
    return {"strace",
            "-qq",
            "-f",
            "-o",
            log,
            "-e",
            "trace=" + calls,
            "-E",
            "ASAN_OPTIONS=detect_leaks=0"};
}

TracedChild TraceChild(const std::function<int()>& body, const std::string& calls,
                       const std::vector<std::string>& options) {
    int go[2];
    if (::pipe(go) != 0) {
        throw std::runtime_error("pipe failed");
    }
    // The child waits until strace has taken hold of it.
    const pid_t child = StartChild([&] {
        ::close(go[1]);
        char byte = 0;
        if (::read(go[0], &byte, 1) != 1) {
            return 125;
        }
        return body();
    });
    ::close(go[0]);
    TempFolder folder;
    const std::string log = folder / "strace.log";
    std::vector<std::string> command = StraceCommand(log, calls);
    command.insert(command.end(), options.begin(), options.end());
    command.insert(command.end(), {"-p", std::to_string(child)});
    RunningProcess strace(command);
    // However long strace takes to start on a busy machine; unless it ends without.
    while (!IsTraced(child) && !HasEnded(strace.Pid())) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const bool traced = IsTraced(child);
    const char byte = 1;
    const bool released = ::write(go[1], &byte, 1) == 1;
    ::close(go[1]);
    TracedChild result;
    result.status = WaitForChild(child);
    const ProcessResult ended = strace.Wait();
    if (!traced || !released || ended.exitCode != 0) {
        throw std::runtime_error("strace did not trace the child: " + ended.err);
    }
    result.calls = CallNames(ReadText(log));
    return result;
}
