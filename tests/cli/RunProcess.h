#pragma once

#include <sys/resource.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct ProcessOptions {
    std::string input;                   // fed to standard input
    std::filesystem::path workingFolder; // empty: the test's own
    std::optional<rlim_t> fileSizeLimit; // RLIMIT_FSIZE for the child, SIGXFSZ ignored
    bool stderrIsTerminal = false;       // standard error on a pseudo-terminal
};

struct ProcessResult {
    int exitCode = -1; // 128 + signal when the child died of one
    std::string out;
    std::string err;
};

// Runs a program (looked up in PATH when the name holds no slash) and waits for it,
// capturing its standard output and standard error.
ProcessResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options = {});
