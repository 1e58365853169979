#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "WriteImageFile.h"
#include "barcode/BarcodeSymbol.h"
#include "output/labels/LabelText.h"

// One line of a batch list that gives a code to make, or a message: the line is refused.
struct BatchLine {
    long number = 0;                   // in the list, from 1
    std::uint64_t listBytes = 0;       // of the list read up to the end of this line
    bool refused = false;              // `text` says why
    std::string text;                  // the code, or why the line is refused
    std::string path;                  // the code's file; empty when no file is written
    bool upperCased = false;           // lower case letters of the code were taken as capitals
    std::size_t copies = 1;            // its labels, with --copies-column
    std::vector<LabelLine> lines = {}; // its lines of text on labels
    std::optional<BarcodeSymbol> symbol = {}; // the code's symbol, unless refused
};

// Takes a batch's lines in list order through two steps. `prepare` makes a code's file as
// far as no one can see it (PreparedImageFile); `finish` stores it, prints, or says why
// the line is refused. Finish runs on the caller's thread, line after line in list order,
// so that messages, progress, files and where the batch stops are as one loop over the
// list makes them. Prepare runs ahead of it, on up to `threads` threads (the caller's
// among them), once more than a few codes have come, for at most `ahead` lines (whose
// files take memory and descriptors until they are finished); before then, and with
// threads or ahead 1, each line is prepared and finished as it is added. A line prepared
// after the line where the batch stops is never finished: nothing of it is seen.
class BatchQueue {
public:
    using Prepare = std::function<void(const BatchLine&, PreparedImageFile&)>;
    // False when the batch stops at the line.
    using Finish = std::function<bool(const BatchLine&, PreparedImageFile&)>;

    // `prepare` is called from several threads at once.
    BatchQueue(int threads, std::size_t ahead, Prepare prepare, Finish finish);
    ~BatchQueue();
    BatchQueue(const BatchQueue&) = delete;
    BatchQueue& operator=(const BatchQueue&) = delete;

    // Adds the list's next line, and finishes the oldest lines as room is needed; false
    // once the batch has stopped.
    bool Add(BatchLine line);

    // Finishes every line added; false when the batch has stopped.
    bool FinishAll();

private:
    struct Entry {
        BatchLine line;
        PreparedImageFile file;
    };
    // Lines travel in groups, so that the threads meet once for several files.
    struct Group {
        std::vector<Entry> entries;
        std::size_t size = 0;  // entries in use
        bool prepared = false; // guarded by m_mutex
    };

    void StartWorkers();
    void StopWorkers();
    void Work();
    void PrepareGroup(Group& group);
    void Publish();
    bool FinishOldest();
    bool FinishEntry(Entry& entry);

    const int m_threads;
    const Prepare m_prepare;
    const Finish m_finish;
    bool m_stopped = false;
    int m_codesBeforeWorkers = 0; // codes made as they were added, before any thread started
    bool m_pipelined = false;     // lines travel through the ring: the workers have started

    // The groups on their way, a ring in list order: group n is m_groups[n % size]. The
    // caller's thread fills, publishes and finishes them; whoever takes one prepares it.
    std::vector<Group> m_groups;
    std::uint64_t m_finished = 0; // groups finished; the caller's thread only
    std::mutex m_mutex;
    std::uint64_t m_published = 0; // groups filled; guarded by m_mutex
    std::uint64_t m_taken = 0;     // groups taken to be prepared; guarded by m_mutex
    bool m_closing = false;        // the workers are to end; guarded by m_mutex
    bool m_waiting = false;        // the caller's thread waits for a group; guarded by m_mutex
    std::condition_variable m_groupPublished;
    std::condition_variable m_groupPrepared;
    std::vector<std::thread> m_workers;
};
