// orvane-cli printing against a print server of the test's own (FakePrintServer): a whole
// job handed over as CUPS takes it, and every wait for a server that stops answering, or
// answers without end, given up within the bound, exit 1, nothing left behind. The bound
// is shortened to 2 s through ORVANE_PRINT_TIMEOUT; without one these runs would never end.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/FakePrintServer.h"
#include "tests/support/RunProcess.h"
#include "tests/support/TempFolder.h"

#ifndef ORVANE_CLI
#error "ORVANE_CLI must name the orvane-cli binary"
#endif

namespace {

using ::testing::AnyOf;
using ::testing::Contains;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using namespace std::chrono_literals;

// Far beyond the 2 s bound and the program's start, far below a run that never ends.
constexpr auto kGivenUpWithin = 60s;

struct Printed {
    ProcessResult result;
    std::chrono::steady_clock::duration took;
};

// orvane-cli with `arguments`, printing through `server`, its temporary folder `tmp`.
Printed Print(const FakePrintServer& server, const TempFolder& tmp,
              const std::vector<std::string>& arguments, const ProcessOptions& options = {}) {
    std::vector<std::string> run{"env",
                                 "-u",
                                 "PRINTER",
                                 "-u",
                                 "LPDEST",
                                 "CUPS_SERVER=" + server.Path(),
                                 "ORVANE_PRINT_TIMEOUT=2",
                                 "TMPDIR=" + tmp.Path().string(),
                                 ORVANE_CLI};
    run.insert(run.end(), arguments.begin(), arguments.end());
    const auto started = std::chrono::steady_clock::now();
    ProcessResult result = RunProcess(run, options);
    return {std::move(result), std::chrono::steady_clock::now() - started};
}

TEST(PrintServerBounds, AWholeJobAsCupsTakesIt) {
    TempFolder folder;
    const FakePrintServer server(folder / "cups.sock", FakePrintServer::Misbehaviour::None);
    const Printed printed = Print(server, folder, {"-a", "--media", "50x25mm", "-p", "42"});
    EXPECT_EQ(printed.result.exitCode, 0) << printed.result.err;
    EXPECT_THAT(server.Operations(), Contains(IPP_OP_CREATE_JOB));
    EXPECT_THAT(server.Operations(), Contains(IPP_OP_SEND_DOCUMENT));
}

// What the server says of its printer and its jobs.
FakePrintAnswers Answers(int resolution, ipp_res_t units, ipp_jstate_t state = IPP_JSTATE_COMPLETED,
                         std::string message = {}) {
    FakePrintAnswers answers;
    answers.resolution = resolution;
    answers.units = units;
    answers.jobState = state;
    answers.jobMessage = std::move(message);
    return answers;
}

// How a job came out, as the server says, is what orvane-cli says and exits with, for a
// page per code and for labels alike: only a completed job printed.
struct OutcomeCase {
    const char* name;
    ipp_jstate_t state;
    const char* message; // job-printer-state-message
    int exitCode;
    const char* said;
};

const OutcomeCase kOutcomes[] = {
    {"Completed", IPP_JSTATE_COMPLETED, "", 0,
     "orvane-cli: printed on Zebra (job Zebra-1): medium custom_50x25mm_50x25mm, 203 dpi\n"},
    {"Cancelled", IPP_JSTATE_CANCELED, "Printer cannot print with supplied options.", 1,
     "orvane-cli: job Zebra-1 was cancelled, nothing printed: Printer cannot print with "
     "supplied options.\n"},
    {"Aborted", IPP_JSTATE_ABORTED, "Filter failed", 1,
     "orvane-cli: job Zebra-1 was aborted, nothing printed: Filter failed\n"},
    {"Stopped", IPP_JSTATE_STOPPED, "Out of labels", 1,
     "orvane-cli: job Zebra-1 has stopped: Out of labels\n"},
};

void PrintTo(const OutcomeCase& c, std::ostream* out) { *out << c.name; }

class PrintOutcomes : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(PrintOutcomes, OnlyACompletedJobPrinted) {
    const OutcomeCase& c = GetParam();
    for (const std::vector<std::string>& run :
         {std::vector<std::string>{"-a", "-p", "42"},
          std::vector<std::string>{"--media", "50x25mm", "-p", "IT-1"}}) {
        SCOPED_TRACE(run[1]);
        TempFolder folder;
        const FakePrintServer server(folder / "cups.sock", FakePrintServer::Misbehaviour::None,
                                     IPP_OP_CUPS_NONE,
                                     Answers(203, IPP_RES_PER_INCH, c.state, c.message));
        const Printed printed = Print(server, folder, run);
        EXPECT_EQ(printed.result.exitCode, c.exitCode);
        EXPECT_EQ(printed.result.err, c.said);
        EXPECT_THAT(server.Operations(), Contains(IPP_OP_GET_JOB_ATTRIBUTES));
    }
}

INSTANTIATE_TEST_SUITE_P(Jobs, PrintOutcomes, ::testing::ValuesIn(kOutcomes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrintServerBounds, QuietSaysNothingOfAPrintedJob) {
    TempFolder folder;
    const FakePrintServer server(folder / "cups.sock", FakePrintServer::Misbehaviour::None);
    const Printed printed = Print(server, folder, {"-q", "--media", "50x25mm", "-p", "IT-1"});
    EXPECT_EQ(printed.result.exitCode, 0);
    EXPECT_EQ(printed.result.err, "");
}

// The resolution of pdfimages -list's first image: "x-ppi y-ppi".
// The resolution of the document's images, "X-PPI Y-PPI" of each, as pdfimages lists them;
// of a row stretched over the rows it repeats in (one pixel high), the resolution across.
std::vector<std::string> ImageResolutions(const std::string& pdf) {
    const ProcessResult listed = RunProcess({"pdfimages", "-list", pdf});
    const std::vector<std::string> lines = NonEmptyLines(listed.out);
    if (lines.size() < 3) {
        return {"<no image: " + listed.err + ">"};
    }
    std::vector<std::string> resolutions;
    for (std::size_t line = 2; line < lines.size(); ++line) {
        std::istringstream fields(lines[line]);
        std::vector<std::string> words{std::istream_iterator<std::string>(fields), {}};
        if (words.size() < 14) {
            resolutions.push_back("<" + lines[line] + ">");
        } else {
            resolutions.push_back(words[4] == "1" ? words[12] : words[12] + " " + words[13]);
        }
    }
    return resolutions;
}

// A printer that gives its resolution in dots per centimetre, 118 (299.72 dpi): the pages
// are laid at 300 dpi, one image pixel a dot (across only in a row stretched over the
// rows it repeats in), and the job asks for the resolution as the printer writes it.
TEST(PrintServerBounds, AResolutionInDotsPerCentimetre) {
    TempFolder folder;
    const FakePrintServer server(folder / "cups.sock", FakePrintServer::Misbehaviour::None,
                                 IPP_OP_CUPS_NONE, Answers(118, IPP_RES_PER_CM));
    const Printed printed = Print(server, folder, {"--media", "50x25mm", "-p", "IT-1"});
    ASSERT_EQ(printed.result.exitCode, 0) << printed.result.err;
    EXPECT_THAT(printed.result.err, HasSubstr(", 300 dpi\n"));
    EXPECT_THAT(server.JobOptions(), Contains("printer-resolution=118dpcm"));
    const std::string pdf = folder / "job.pdf";
    std::ofstream(pdf, std::ios::binary) << server.Document();
    const std::vector<std::string> resolutions = ImageResolutions(pdf);
    EXPECT_THAT(resolutions, Contains("300 300"));
    EXPECT_THAT(resolutions, Each(AnyOf("300", "300 300")));
}

// The job asks for the queue's own medium by its name alone.
TEST(PrintServerBounds, AMediumOfTheQueueIsAskedForByItsName) {
    TempFolder folder;
    const FakePrintServer server(folder / "cups.sock", FakePrintServer::Misbehaviour::None);
    const Printed printed = Print(server, folder, {"--media", "50x25mm", "-p", "IT-1"});
    ASSERT_EQ(printed.result.exitCode, 0) << printed.result.err;
    EXPECT_THAT(server.JobOptions(), Contains("media=custom_50x25mm_50x25mm"));
    EXPECT_THAT(server.JobOptions(), Not(Contains(::testing::StartsWith("PageSize="))));
}

// A spool file that cannot be written (a file size limit under TMPDIR) is said as such, and
// no job is made.
TEST(PrintServerBounds, ASpoolFileThatCannotBeWritten) {
    TempFolder folder;
    TempFolder tmp;
    const FakePrintServer server(folder / "cups.sock", FakePrintServer::Misbehaviour::None);
    ProcessOptions limited;
    limited.fileSizeLimit = 1000;
    const Printed printed = Print(server, tmp, {"--media", "50x25mm", "-p", "IT-1"}, limited);
    EXPECT_EQ(printed.result.exitCode, 1);
    EXPECT_EQ(printed.result.err, "orvane-cli: cannot write the print job in " +
                                      tmp.Path().string() + ": File too large\n");
    EXPECT_THAT(server.Operations(), Not(Contains(IPP_OP_CREATE_JOB)));
    EXPECT_THAT(tmp.Names(), IsEmpty());
}

// A server that cannot be reached is named as the culprit, not the queue.
TEST(PrintServerBounds, AServerThatCannotBeReached) {
    TempFolder folder;
    const std::string gone = folder / "gone.sock";
    for (const std::vector<std::string>& run :
         {std::vector<std::string>{"-a", "-p", "42"},
          std::vector<std::string>{"--printer", "Zebra", "--media", "50x25mm", "-p", "IT-1"}}) {
        SCOPED_TRACE(run[1]);
        std::vector<std::string> argv{
            "env", "-u", "PRINTER", "-u", "LPDEST", "CUPS_SERVER=" + gone, ORVANE_CLI};
        argv.insert(argv.end(), run.begin(), run.end());
        const ProcessResult result = RunProcess(argv);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, "orvane-cli: cannot reach the print server (" + gone +
                                  "): No such file or directory\n");
    }
}

struct StallCase {
    const char* name;
    FakePrintServer::Misbehaviour misbehaviour;
    ipp_op_t at;
    std::vector<std::string> arguments;
    const char* said;
};

const StallCase kStalls[] = {
    {"SilentServer",
     FakePrintServer::Misbehaviour::Silent,
     IPP_OP_CUPS_NONE,
     {"-a", "-p", "123456"},
     "orvane-cli: Default Printer Not Found.\n"},
    {"EndlessAnswerToTheQuestion",
     FakePrintServer::Misbehaviour::EndlessBody,
     IPP_OP_CUPS_GET_DEFAULT,
     {"-a", "-p", "123456"},
     "orvane-cli: Default Printer Not Found.\n"},
    {"EndlessAnswerToTheNamedQueue",
     FakePrintServer::Misbehaviour::EndlessBody,
     IPP_OP_GET_PRINTER_ATTRIBUTES,
     {"-a", "--printer", "Zebra", "--media", "50x25mm", "-p", "1"},
     "orvane-cli: no printer queue \"Zebra\""},
    {"EndlessAnswerToTheJob",
     FakePrintServer::Misbehaviour::EndlessBody,
     IPP_OP_CREATE_JOB,
     {"-a", "--media", "50x25mm", "-p", "42"},
     "orvane-cli: The printing system did not accept the job: nothing was printed.\n"},
    {"EndlessAnswerToTheDocument",
     FakePrintServer::Misbehaviour::EndlessBody,
     IPP_OP_SEND_DOCUMENT,
     {"-a", "-p", "42"},
     "orvane-cli: The printing system did not accept the job: nothing was printed.\n"},
};

void PrintTo(const StallCase& c, std::ostream* out) { *out << c.name; }

class PrintServerStalls : public ::testing::TestWithParam<StallCase> {};

TEST_P(PrintServerStalls, GivesUpWithinTheBoundAndLeavesNothing) {
    const StallCase& c = GetParam();
    TempFolder folder;
    TempFolder tmp;
    const FakePrintServer server(folder / "cups.sock", c.misbehaviour, c.at);
    const Printed printed = Print(server, tmp, c.arguments);
    EXPECT_LT(printed.took, kGivenUpWithin);
    EXPECT_EQ(printed.result.exitCode, 1);
    EXPECT_THAT(printed.result.err, HasSubstr(c.said));
    EXPECT_THAT(tmp.Names(), IsEmpty()) << "no spool file left";
}

INSTANTIATE_TEST_SUITE_P(Stalls, PrintServerStalls, ::testing::ValuesIn(kStalls),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
