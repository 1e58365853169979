#pragma once

#include <cups/ipp.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// What a FakePrintServer says of its printer and of every job.
struct FakePrintAnswers {
    int resolution = 203; // printer-resolution-default and -supported
    ipp_res_t units = IPP_RES_PER_INCH;
    ipp_jstate_t jobState = IPP_JSTATE_COMPLETED; // what Get-Job-Attributes says
    std::string jobMessage;                       // its job-printer-state-message
};

// A print server of the test's own on a Unix socket (reached with CUPS_SERVER=Path()), that
// answers IPP as a CUPS server would for one queue, "Zebra", a label printer of 50 x 25 mm
// labels at the resolution its Answers give, and says of every job that it came out as they
// say; or misbehaves at a chosen request: takes it and never answers, or answers with a
// body that never ends. It serves one connection at a time, on a thread of its own, until
// it is destroyed. It keeps the options of the last job and its document.
class FakePrintServer {
public:
    using Answers = FakePrintAnswers;

    enum class Misbehaviour {
        None,
        Silent,      // the connection is taken, and nothing read or answered
        EndlessBody, // the answer to operation `at` never ends
    };

    FakePrintServer(std::string socketPath, Misbehaviour misbehaviour,
                    ipp_op_t at = IPP_OP_CUPS_NONE, Answers answers = {});
    ~FakePrintServer();
    FakePrintServer(const FakePrintServer&) = delete;
    FakePrintServer& operator=(const FakePrintServer&) = delete;

    const std::string& Path() const { return m_path; }

    // The IPP operations asked of it so far, in order.
    std::vector<ipp_op_t> Operations() const;

    // The job attributes of the last Create-Job, as "name=value" (ippAttributeString).
    std::vector<std::string> JobOptions() const;

    // The document of the last Send-Document.
    std::string Document() const;

private:
    void Serve();
    void ServeConnection(int connection);

    std::string m_path;
    Misbehaviour m_misbehaviour;
    ipp_op_t m_at;
    Answers m_answers;
    int m_listener = -1;
    int m_stop[2] = {-1, -1}; // a pipe whose end wakes the thread
    std::atomic<bool> m_stopping{false};
    mutable std::mutex m_mutex;
    std::vector<ipp_op_t> m_operations;
    std::vector<std::string> m_jobOptions;
    std::string m_document;
    std::thread m_thread;
};
