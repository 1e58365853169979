#include "BatchQueue.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "platform/files/SignalCleanup.h"

namespace {

// Codes made one at a time before any thread is started: a short list needs none.
constexpr int kCodesWithoutThreads = 16;
// Lines in a group, and groups on their way at most: enough to keep a few threads busy
// while one lags behind. Fewer when fewer lines may be made ahead.
constexpr std::size_t kGroupLines = 8;
constexpr std::size_t kGroups = 8;

// Lines in a group when at most `ahead` lines may be made ahead: kGroups groups of them
// where they fit, smaller groups where not.
std::size_t GroupLines(std::size_t ahead) {
    return std::clamp(ahead / kGroups, std::size_t{1}, kGroupLines);
}

} // namespace

BatchQueue::BatchQueue(int threads, std::size_t ahead, Prepare prepare, Finish finish)
    : m_threads(ahead > 1 ? threads : 1), m_prepare(std::move(prepare)),
      m_finish(std::move(finish)),
      m_groups(m_threads > 1 ? std::min(ahead / GroupLines(ahead), kGroups) : 1) {
    for (Group& group : m_groups) {
        group.entries = std::vector<Entry>(m_threads > 1 ? GroupLines(ahead) : 1);
    }
}

BatchQueue::~BatchQueue() { StopWorkers(); }

bool BatchQueue::Add(BatchLine line) {
    if (m_stopped) {
        return false;
    }
    if (!m_pipelined) {
        if (line.refused || m_threads == 1 || ++m_codesBeforeWorkers <= kCodesWithoutThreads) {
            Entry& entry = m_groups.front().entries.front();
            entry.line = std::move(line);
            if (!entry.line.refused) {
                m_prepare(entry.line, entry.file);
            }
            return FinishEntry(entry);
        }
        StartWorkers();
    }
    // With every group on its way, the one to fill next is the oldest: finished first.
    if (m_published - m_finished == m_groups.size() && !FinishOldest()) {
        return false;
    }
    Group& group = m_groups[m_published % m_groups.size()];
    Entry& entry = group.entries[group.size++];
    entry.line = std::move(line);
    if (group.size == group.entries.size()) {
        Publish();
    }
    return true;
}

bool BatchQueue::FinishAll() {
    // The group being filled has lines only while the ring has room: with every group on
    // its way, its place is the oldest group's, published already.
    if (!m_stopped && m_pipelined && m_published - m_finished < m_groups.size() &&
        m_groups[m_published % m_groups.size()].size > 0) {
        Publish();
    }
    while (!m_stopped && m_finished < m_published) {
        FinishOldest();
    }
    return !m_stopped;
}

// The writer threads take none of the signals that end the process with a cleanup: those
// come to the caller's thread, which alone gives files their names and makes temporary
// files with names, and holds the signals off where it must (SignalsHeld is per thread).
// The files that the writer threads make have no name and go with the process.
void BatchQueue::StartWorkers() {
    m_pipelined = true;
    const SignalsHeld held; // the threads start with the signals held, and keep them so
    try {
        for (int i = 1; i < m_threads; ++i) {
            m_workers.emplace_back([this] { Work(); });
        }
    } catch (const std::system_error&) {
        // No more threads to be had: those that started, and the caller's, do the work.
    }
}

void BatchQueue::StopWorkers() {
    {
        const std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    m_groupPublished.notify_all();
    for (std::thread& worker : m_workers) {
        worker.join();
    }
    m_workers.clear();
}

void BatchQueue::Work() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_groupPublished.wait(lock, [this] { return m_closing || m_taken < m_published; });
        if (m_closing) {
            return;
        }
        Group& group = m_groups[m_taken++ % m_groups.size()];
        lock.unlock();
        PrepareGroup(group);
        lock.lock();
        group.prepared = true;
        if (m_waiting) {
            m_groupPrepared.notify_one();
        }
    }
}

void BatchQueue::PrepareGroup(Group& group) {
    for (std::size_t i = 0; i < group.size; ++i) {
        Entry& entry = group.entries[i];
        if (!entry.line.refused) {
            m_prepare(entry.line, entry.file);
        }
    }
}

// Hands the group being filled to whoever takes it first.
void BatchQueue::Publish() {
    {
        const std::lock_guard lock(m_mutex);
        m_groups[m_published % m_groups.size()].prepared = false;
        ++m_published;
    }
    m_groupPublished.notify_one();
}

// Finishes the oldest group once it is prepared; while it is not, the caller's thread
// prepares the next group that no one has taken, or waits.
bool BatchQueue::FinishOldest() {
    Group& oldest = m_groups[m_finished % m_groups.size()];
    {
        std::unique_lock lock(m_mutex);
        while (!oldest.prepared) {
            if (m_taken < m_published) {
                Group& next = m_groups[m_taken++ % m_groups.size()];
                lock.unlock();
                PrepareGroup(next);
                lock.lock();
                next.prepared = true;
            } else {
                m_waiting = true;
                m_groupPrepared.wait(lock);
                m_waiting = false;
            }
        }
    }
    ++m_finished;
    const std::size_t size = std::exchange(oldest.size, 0);
    for (std::size_t i = 0; i < size; ++i) {
        if (!FinishEntry(oldest.entries[i])) {
            return false;
        }
    }
    return true;
}

bool BatchQueue::FinishEntry(Entry& entry) {
    if (!m_finish(entry.line, entry.file)) {
        m_stopped = true;
        StopWorkers(); // what they prepare after this line is never seen
        return false;
    }
    return true;
}
