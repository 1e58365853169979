/*
 * Follows a print job by polling until it ends, gets stuck or stops changing. WaitForJob calls
 * LookAt for a snapshot of the job and its queue, returns if the job's state settles the outcome,
 * and otherwise compares the snapshot with the last one to see whether anything moved. The time
 * without change is measured against the same patience that bounds each request, and the pauses
 * between looks grow.
 */
#include "CupsJobOutcome.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include "BoundedCupsConnection.h"

namespace {

// The first look comes soon, as most jobs are done in moments; later looks are further apart.
constexpr std::chrono::milliseconds kFirstLook{50};
// The pauses double up to this: 50, 100, 200, 400, then 500 ms each time.
constexpr std::chrono::milliseconds kLongestBetweenLooks{500};

// Joins the attribute's non-empty values with ", ". IPP_TAG_ZERO finds it whatever its type; a
// missing attribute gives an empty text.
std::string Strings(ipp_t* attributes, const char* name) {
    std::string text;
    if (ipp_attribute_t* attribute = ippFindAttribute(attributes, name, IPP_TAG_ZERO)) {
        for (int i = 0; i < ippGetCount(attribute); ++i) {
            const char* value = ippGetString(attribute, i, nullptr);
            if (value != nullptr && *value != '\0') {
                text += (text.empty() ? "" : ", ") + std::string(value);
            }
        }
    }
    return text;
}

// The first value, or -1 when the attribute is missing, which sets an unreported count apart from
// a real 0.
int Integer(ipp_t* attributes, const char* name) {
    ipp_attribute_t* attribute = ippFindAttribute(attributes, name, IPP_TAG_ZERO);
    return attribute != nullptr ? ippGetInteger(attribute, 0) : -1;
}

// The job's reasons that say more than its state does.
std::string TellingReasons(ipp_t* job) {
    std::string text;
    if (ipp_attribute_t* reasons = ippFindAttribute(job, "job-state-reasons", IPP_TAG_KEYWORD)) {
        for (int i = 0; i < ippGetCount(reasons); ++i) {
            const std::string reason = ippGetString(reasons, i, nullptr);
            // Reasons of ordinary progress are dropped: "job-printing" alone gives an empty text,
            // so that Reason moves on to the printer's message.
            if (reason != "none" && reason != "job-printing" &&
                reason != "processing-to-stop-point" && reason != "job-incoming" &&
                reason != "job-queued") {
                text += (text.empty() ? "" : ", ") + reason;
            }
        }
    }
    return text;
}

// What CUPS says of the job and of its queue at one look.
struct Look {
    ipp_jstate_t state = IPP_JSTATE_PENDING;
    std::string jobMessage; // job-printer-state-message
    std::string jobReasons; // TellingReasons
    std::string allReasons; // job-state-reasons, for telling changes
    int pagesDone = -1;     // job-impressions-completed
    int kilobytesDone = -1; // job-k-octets-processed
    ipp_pstate_t printerState = IPP_PSTATE_IDLE;
    std::string printerMessage;
    std::string printerReasons;

    // Compares every field, so a change in any of them, the printer's texts included, counts as
    // progress in WaitForJob. A new field takes part too; one that changed at each look would keep
    // the patience from ever running out.
    bool operator==(const Look&) const = default;

    // The most specific text first: the message about this job, then its telling reasons, then the
    // printer's message, which may be empty.
    std::string Reason() const {
        if (!jobMessage.empty()) {
            return jobMessage;
        }
        if (!jobReasons.empty()) {
            return jobReasons;
        }
        return printerMessage;
    }
};

// Makes two requests, each with its own patience. Only a failure of the job's gives nullopt.
std::optional<Look> LookAt(BoundedCupsConnection& connection, const std::string& queue, int job) {
    static const char* const kJob[] = {"job-state", "job-state-reasons",
                                       "job-printer-state-message", "job-impressions-completed",
                                       "job-k-octets-processed"};
    static const char* const kPrinter[] = {"printer-state", "printer-state-reasons",
                                           "printer-state-message"};
    ipp_t* jobAttributes = connection.Attributes(IPP_OP_GET_JOB_ATTRIBUTES, queue, job, kJob);
    if (jobAttributes == nullptr) {
        return std::nullopt;
    }
    Look look;
    // A missing state becomes -1, which matches no case in WaitForJob, so the job counts as still
    // under way.
    look.state = static_cast<ipp_jstate_t>(Integer(jobAttributes, "job-state"));
    look.jobMessage = Strings(jobAttributes, "job-printer-state-message");
    look.jobReasons = TellingReasons(jobAttributes);
    look.allReasons = Strings(jobAttributes, "job-state-reasons");
    look.pagesDone = Integer(jobAttributes, "job-impressions-completed");
    look.kilobytesDone = Integer(jobAttributes, "job-k-octets-processed");
    ippDelete(jobAttributes);
    // If this request fails, the printer keeps its defaults, idle and without texts, so the queue
    // is not taken for paused.
    if (ipp_t* printer = connection.Attributes(IPP_OP_GET_PRINTER_ATTRIBUTES, queue, 0, kPrinter)) {
        look.printerState = static_cast<ipp_pstate_t>(Integer(printer, "printer-state"));
        look.printerMessage = Strings(printer, "printer-state-message");
        look.printerReasons = Strings(printer, "printer-state-reasons");
        ippDelete(printer);
    }
    return look;
}

} // namespace

// Blocks the calling thread until there is an outcome. There is no limit on the total time: a long
// job is followed for as long as something changes within each patience.
CupsJobOutcome WaitForJob(BoundedCupsConnection& connection, const std::string& queue, int job) {
    using Clock = std::chrono::steady_clock;
    const std::chrono::milliseconds patience = PrintSystemPatience();
    std::optional<Look> last;
    Clock::time_point changed = Clock::now();
    std::chrono::milliseconds between = kFirstLook;
    for (;;) {
        const std::optional<Look> look = LookAt(connection, queue, job);
        // Also the case when the server answers but refuses, for instance because it no longer
        // knows the job.
        if (!look) {
            return {CupsJobOutcome::End::NoAnswer, {}};
        }
        switch (look->state) {
        case IPP_JSTATE_COMPLETED:
            return {CupsJobOutcome::End::Printed, look->Reason()};
        case IPP_JSTATE_CANCELED:
            return {CupsJobOutcome::End::Cancelled, look->Reason()};
        case IPP_JSTATE_ABORTED:
            return {CupsJobOutcome::End::Aborted, look->Reason()};
        // A stopped or held job could still go on later, but only once something releases it, so
        // the wait ends here instead of using up the patience.
        case IPP_JSTATE_STOPPED:
            return {CupsJobOutcome::End::Stopped, look->Reason()};
        case IPP_JSTATE_HELD:
            return {CupsJobOutcome::End::Held, look->Reason()};
        default:
            break;
        }
        // Only a job that has not started: one already processing is followed further even if its
        // queue is stopped.
        if (look->state == IPP_JSTATE_PENDING && look->printerState == IPP_PSTATE_STOPPED) {
            return {CupsJobOutcome::End::QueuePaused,
                    look->printerMessage.empty() ? look->printerReasons : look->printerMessage};
        }
        const Clock::time_point now = Clock::now();
        // The first look always differs from the empty `last`, so the patience starts from it.
        if (look != last) {
            last = look;
            changed = now;
        } else if (now - changed >= patience) {
            return {CupsJobOutcome::End::NoProgress, look->Reason()};
        }
        std::this_thread::sleep_for(between);
        between = std::min(between * 2, kLongestBetweenLooks);
    }
}
