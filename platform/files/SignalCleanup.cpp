#include "SignalCleanup.h"

#include <limits.h>
#include <pthread.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>
#include <utility>

namespace {

constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};

// One noted file. Its state moves Free -> Filling -> Noted -> Free as a file is noted and
// released; the handler takes Noted -> Removing, so that no one rewrites a path while it
// is being removed.
enum SlotState : int { kFree, kFilling, kNoted, kRemoving };

struct Slot {
    std::atomic<int> state{kFree};
    char path[PATH_MAX];
};

static_assert(std::atomic<int>::is_always_lock_free, "the handler may use only lock-free atomics");

// Fixed storage: the handler may not allocate.
std::array<Slot, 64> g_slots;

sigset_t CleanupSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signo : kCleanupSignals) {
        sigaddset(&set, signo);
    }
    return set;
}

// The handlers that each signal had before this file's: a library with a copy of its own
// (orvane-cli's page module) installs after the program, and hands over to it. Written
// before the handler is installed, only read by it.
std::array<void (*)(int), 3> g_previousHandlers{};

extern "C" void RemoveNotedFilesAndEnd(int signo) {
    for (Slot& slot : g_slots) {
        int noted = kNoted;
        if (slot.state.compare_exchange_strong(noted, kRemoving)) {
            ::unlink(slot.path);
        }
    }
    for (std::size_t i = 0; i < g_previousHandlers.size(); ++i) {
        if (kCleanupSignals[i] == signo && g_previousHandlers[i] != nullptr) {
            g_previousHandlers[i](signo);
        }
    }
    // The handler was reset to the default action on entry and the signal is not held off:
    // raising it again ends the process as the signal would have.
    ::raise(signo);
}

} // namespace

void InstallSignalCleanup() {
    struct sigaction action {};
    action.sa_handler = RemoveNotedFilesAndEnd;
    // The other two wait while the files are removed; the same signal again ends the
    // process at once.
    action.sa_mask = CleanupSignalSet();
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    for (std::size_t i = 0; i < g_previousHandlers.size(); ++i) {
        struct sigaction previous {};
        if (::sigaction(kCleanupSignals[i], nullptr, &previous) != 0 ||
            previous.sa_handler == SIG_IGN || previous.sa_handler == RemoveNotedFilesAndEnd) {
            continue;
        }
        const bool handled =
            (previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler != SIG_DFL;
        g_previousHandlers[i] = handled ? previous.sa_handler : nullptr;
        ::sigaction(kCleanupSignals[i], &action, nullptr);
    }
    ::signal(SIGXFSZ, SIG_IGN);
}

RemovedOnSignal::RemovedOnSignal(const std::string& path) {
    if (path.size() >= PATH_MAX) {
        return;
    }
    for (std::size_t i = 0; i < g_slots.size(); ++i) {
        int free = kFree;
        if (g_slots[i].state.compare_exchange_strong(free, kFilling)) {
            std::memcpy(g_slots[i].path, path.c_str(), path.size() + 1);
            g_slots[i].state.store(kNoted, std::memory_order_release);
            m_slot = static_cast<int>(i);
            return;
        }
    }
}

RemovedOnSignal::RemovedOnSignal(RemovedOnSignal&& other) noexcept
    : m_slot(std::exchange(other.m_slot, -1)) {}

RemovedOnSignal& RemovedOnSignal::operator=(RemovedOnSignal&& other) noexcept {
    if (this != &other) {
        Release();
        m_slot = std::exchange(other.m_slot, -1);
    }
    return *this;
}

void RemovedOnSignal::Release() {
    if (m_slot >= 0) {
        // Should the handler hold the slot (kRemoving), the process is ending anyway.
        int noted = kNoted;
        g_slots[static_cast<std::size_t>(m_slot)].state.compare_exchange_strong(noted, kFree);
        m_slot = -1;
    }
}

SignalsHeld::SignalsHeld() {
    const sigset_t held = CleanupSignalSet();
    ::pthread_sigmask(SIG_BLOCK, &held, &m_previous);
}

SignalsHeld::~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &m_previous, nullptr); }
