#pragma once

#include <string>

class BoundedCupsConnection;

// How a job handed to CUPS came out, as CUPS tells it.
struct CupsJobOutcome {
    enum class End {
        Printed,     // completed
        Cancelled,   // cancelled, by the printer, the printing system or someone
        Aborted,     // aborted by the printing system
        Stopped,     // stopped
        Held,        // held in its queue
        QueuePaused, // waiting in a queue that is paused
        NoProgress,  // still pending or printing, and no change for the whole patience
        NoAnswer,    // the server did not say
    };
    End end = End::NoAnswer;
    // The printer's or the printing system's own words: job-printer-state-message, else the
    // job's reasons, else the printer's message; empty when none says anything.
    std::string reason;
};

// Asks CUPS after job `job` of queue `queue` until it has come out: completed, cancelled,
// aborted, stopped, held, or waiting in a paused queue. A job still pending or printing
// is asked after again, as long as something about it changes (its state, its reasons,
// the pages done, the printer's message) within PrintSystemPatience of the last change.
CupsJobOutcome WaitForJob(BoundedCupsConnection& connection, const std::string& queue, int job);
