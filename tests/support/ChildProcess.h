#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <functional>
#include <string>

// Work done in a forked child of the test, so that it may give up root's rights, run under
// a file size limit or be stopped by a signal without touching the test itself.

// Starts `body` in a child process; its result becomes the child's exit status (127 for a
// stray exception).
pid_t StartChild(const std::function<int()>& body);

// Waits for a child and gives its exit status, 128 + signal when it died of one.
int WaitForChild(pid_t child);

// Whether a child has ended, without collecting it: WaitForChild still gives its status.
bool HasEnded(pid_t child);

// StartChild and WaitForChild in one.
int InChild(const std::function<int()>& body);

struct ChildReport {
    int status = -1;    // as WaitForChild gives it
    std::string report; // what the body put in its report
};

// Runs `body` in a child process, which hands back the text it puts in `report`.
ChildReport InChildReporting(const std::function<int(std::string& report)>& body);

// Makes the calling process (a child) the user and group nobody without supplementary
// groups, so that permission bits apply to it; does nothing when it is not root. False when
// that failed.
bool GiveUpRoot();

// Limits the size of the files the calling process (a child) may write. Async-signal-safe,
// so usable between fork and exec. SIGXFSZ keeps its action: the program must ignore it.
bool LimitFileSize(rlim_t bytes);
