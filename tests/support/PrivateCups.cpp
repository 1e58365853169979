#include "PrivateCups.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "RunProcess.h"

#ifndef ORVANE_CUPS_ENV
#error "ORVANE_CUPS_ENV must name the script that runs the test printer"
#endif

namespace {

// The first word of a line of lpstat -o: the job's name.
std::string JobName(const std::string& line) { return line.substr(0, line.find(' ')); }

const char* const kLabelQueues[] = {PrivateCups::kZebra203, PrivateCups::kZebra300,
                                    PrivateCups::kDymo, PrivateCups::kRoll};

} // namespace

std::string PrivateCups::Unavailable() {
    if (::geteuid() != 0) {
        return "the private cupsd runs its backends only as root";
    }
    return {};
}

PrivateCups& PrivateCups::Get() {
    // Made once, stopped among the static destructors at the end of the program.
    static PrivateCups cups;
    return cups;
}

PrivateCups::PrivateCups() {
    if (const std::string why = Unavailable(); !why.empty()) {
        throw std::runtime_error(why);
    }
    const ProcessResult started =
        RunProcess({ORVANE_CUPS_ENV, "start", Folder().string(), std::to_string(::getpid())});
    if (started.exitCode != 0) {
        throw std::runtime_error("the private cupsd did not start: " + started.err);
    }
    m_started = true;
    ::setenv("CUPS_SERVER", Socket().c_str(), 1);
    ::unsetenv("PRINTER");
    ::unsetenv("LPDEST");
}

PrivateCups::~PrivateCups() {
    if (m_started) {
        RunProcess({ORVANE_CUPS_ENV, "stop", Folder().string()});
    }
}

std::string PrivateCups::Socket() const { return (Folder() / "cups.sock").string(); }

std::vector<std::string> PrivateCups::Run(const std::vector<std::string>& arguments) const {
    std::vector<std::string> argv{ORVANE_CUPS_ENV};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const ProcessResult run = RunProcess(argv);
    EXPECT_EQ(run.exitCode, 0) << "cups-env " << arguments[0] << ": " << run.err;
    return NonEmptyLines(run.out);
}

void PrivateCups::Reset() const { Run({"reset", Folder().string()}); }

void PrivateCups::MakeDefault(const std::string& queue) const {
    Run({"default", Folder().string(), queue});
}

std::vector<std::string> PrivateCups::Pdfs() const { return Run({"wait", Folder().string()}); }

std::vector<std::string> PrivateCups::Outputs(const std::string& queue) const {
    return Run({"output", Folder().string(), queue});
}

std::vector<std::string> PrivateCups::Jobs() const {
    return NonEmptyLines(RunProcess({"lpstat", "-W", "all", "-o"}).out);
}

void PrivateCupsTest::SetUp() {
    if (const std::string why = PrivateCups::Unavailable(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    try {
        m_cups = &PrivateCups::Get();
    } catch (const std::exception& error) {
        FAIL() << error.what();
    }
    m_cups->Reset();
    m_pdfsBefore = m_cups->Pdfs().size();
    for (const char* queue : kLabelQueues) {
        m_outputsBefore[queue] = m_cups->Outputs(queue).size();
    }
    for (const std::string& job : m_cups->Jobs()) {
        m_jobsBefore.insert(JobName(job));
    }
}

std::vector<std::string> PrivateCupsTest::NewPdfs() {
    std::vector<std::string> pdfs = m_cups->Pdfs();
    pdfs.erase(pdfs.begin(), pdfs.begin() + static_cast<std::ptrdiff_t>(m_pdfsBefore));
    return pdfs;
}

std::vector<std::string> PrivateCupsTest::NewOutputs(const std::string& queue) {
    std::vector<std::string> outputs = m_cups->Outputs(queue);
    outputs.erase(outputs.begin(),
                  outputs.begin() + static_cast<std::ptrdiff_t>(m_outputsBefore.at(queue)));
    return outputs;
}

std::vector<std::string> PrivateCupsTest::NewJobs() {
    std::vector<std::string> jobs;
    for (const std::string& job : m_cups->Jobs()) {
        if (!m_jobsBefore.contains(JobName(job))) {
            jobs.push_back(job);
        }
    }
    return jobs;
}
