#include "AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "output/files/FileError.h"

// Devices, pipes and sockets: written into as they are, never replaced.

namespace {

// How long a pipe that nothing reads from yet is given for its reader to open it, as in
// `cat pipe & orvane-cli -o pipe`, where the two start at once; and how often it is tried.
constexpr std::chrono::milliseconds kReaderWait{2000};
constexpr std::chrono::milliseconds kReaderRetry{10};

} // namespace

// A device, pipe or socket: opened and written into as it is.
bool AtomicFile::WriteInto(const std::string& target) {
    Descriptor file(OpenExisting(target));
    if (!file.Valid()) {
        return false;
    }
    WriteOut(file.Get());
    SyncFile(file.Get());
    if (const int error = file.Close()) {
        Fail(error);
    }
    return true;
}

// Opens an existing file for writing as it is: -1 when it went away meanwhile. The open
// does not wait: a pipe that nothing reads from would hold the program until something
// does (and a serial line until its modem answers). Such a pipe is tried again for a
// moment, for a reader that is just starting, and then refused. Writing then waits as
// usual.
int AtomicFile::OpenExisting(const std::string& target) {
    const auto giveUp = std::chrono::steady_clock::now() + kReaderWait;
    for (;;) {
        Descriptor file(::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
        if (file.Valid()) {
            const int flags = ::fcntl(file.Get(), F_GETFL);
            if (flags < 0 || ::fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
                Fail(errno);
            }
            return file.Release();
        }
        const int error = errno;
        struct stat found {};
        if (error != ENXIO || ::stat(target.c_str(), &found) != 0 || !S_ISFIFO(found.st_mode)) {
            if (error != ENOENT) {
                Fail(error);
            }
            return -1;
        }
        if (std::chrono::steady_clock::now() >= giveUp) {
            throw FileError(FileErrorCause::Other, m_path, "nothing is reading from it");
        }
        std::this_thread::sleep_for(kReaderRetry);
    }
}
