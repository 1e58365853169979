#pragma once

#include <signal.h>

#include <string>

// Files that exist only for a moment (a finished file under its temporary name, a print
// job's spool file) are noted here while they exist. When SIGINT, SIGTERM or SIGHUP end the
// process, it first removes them, so that an interrupted run leaves no stray file, and then
// ends by the signal as it would have without the handler (status 128 + signal).

// Installs the handlers at the start of a program: for SIGINT, SIGTERM and SIGHUP, unless
// the program was started with that signal ignored (as nohup does). A handler found in
// place is called after this one's files are removed: a library that links a copy of this
// file of its own installs its handlers after the program's. Also ignores SIGXFSZ, so that
// writing past the file size limit (RLIMIT_FSIZE) fails with EFBIG, "File too large", like
// any other write error instead of ending the process.
void InstallSignalCleanup();

// Notes a file for removal should a signal end the process, for as long as this object
// lives or until Release. Safe to use from any thread; the handler needs no lock and no
// allocation. Up to 64 files can be noted at once; a path beyond that, or one of PATH_MAX
// bytes or more, is not noted.
class RemovedOnSignal {
public:
    RemovedOnSignal() = default;
    explicit RemovedOnSignal(const std::string& path);
    ~RemovedOnSignal() { Release(); }
    RemovedOnSignal(RemovedOnSignal&& other) noexcept;
    RemovedOnSignal& operator=(RemovedOnSignal&& other) noexcept;
    RemovedOnSignal(const RemovedOnSignal&) = delete;
    RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;

    // The file is no longer to be removed: it is gone, or has become the file it was made for.
    void Release();

private:
    int m_slot = -1;
};

// Holds off SIGINT, SIGTERM and SIGHUP in the calling thread while it lives, so that a file
// can be made and noted for removal with no moment between the two.
class SignalsHeld {
public:
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t m_previous; // the thread's signal mask before
};
