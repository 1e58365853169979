#include "AtomicFile.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <utility>

#include "TemporaryName.h"
#include "output/files/FileError.h"

// The look at the target that decides the route of a save, and the save of a staged file.

namespace {

// How often the target may turn up or go away between the look at it and the linking or
// renaming before the save gives up.
constexpr int kAttempts = 3;
// Symbolic links followed at most on the way to the final file, as the kernel does.
constexpr int kMaxLinks = 40;

} // namespace

AtomicFile::AtomicFile(std::string path, SyncToDisk sync) : m_path(std::move(path)), m_sync(sync) {
    if (m_path.empty()) {
        throw FileError::FromErrno(ENOENT, m_path);
    }
    if (m_path.back() == '/') {
        throw FileError::FromErrno(EISDIR, m_path); // "folder/" names no file
    }
    m_bytes.reserve(kInitialCapacity);
}

void AtomicFile::Stage() noexcept {
    // No look at the path first, unless the file is to be flushed: the look would cost
    // every new file a system call, to spare a replacement writing a file that no one sees,
    // but flushing that file to disk for nothing would cost far more.
    struct stat target {};
    if (m_staged.Valid() ||
        (m_sync == SyncToDisk::Yes && (::lstat(m_path.c_str(), &target) == 0 || errno != ENOENT))) {
        return;
    }
    Descriptor file(::open(FolderOf(m_path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (!file.Valid()) {
        return;
    }
    try {
        WriteOut(file.Get());
        SyncFile(file.Get());
    } catch (...) {
        return; // Commit's route meets the same failure, and reports it
    }
    m_staged = std::move(file);
}

void AtomicFile::Commit() {
    if (LinkStaged()) {
        return;
    }
    for (int attempt = 1; !CommitOnce(); ++attempt) {
        if (attempt == kAttempts) {
            Fail(EEXIST);
        }
    }
}

// Gives the staged file the target's name. Linking never replaces: where it succeeds,
// nothing was at the path, and the save has ended as Create ends it. False when nothing
// is staged or the link is refused; the usual route then decides afresh.
bool AtomicFile::LinkStaged() {
    Descriptor file = std::move(m_staged);
    if (!file.Valid() || !LinkUnnamed(file.Get(), m_path)) {
        return false;
    }
    if (const int error = file.Close()) {
        ::unlink(m_path.c_str()); // the file was new: take back what may be partial
        Fail(error);
    }
    SyncFolder(m_path);
    return true;
}

// Saves by the route the target calls for. False when the target changed meanwhile in a
// way that calls for another route.
bool AtomicFile::CommitOnce() {
    struct stat target {};
    if (::lstat(m_path.c_str(), &target) != 0) {
        if (errno != ENOENT) {
            Fail(errno);
        }
        return Create(m_path);
    }
    if (S_ISLNK(target.st_mode)) {
        return SaveThroughLink();
    }
    if (S_ISDIR(target.st_mode)) {
        Fail(EISDIR);
    }
    if (S_ISREG(target.st_mode)) {
        return Replace(m_path, target);
    }
    return WriteInto(m_path);
}

bool AtomicFile::SaveThroughLink() {
    struct stat reached {};
    if (::stat(m_path.c_str(), &reached) != 0) {
        if (errno != ENOENT) {
            Fail(errno);
        }
        return Create(LastLinkTarget(m_path));
    }
    if (S_ISDIR(reached.st_mode)) {
        Fail(EISDIR);
    }
    if (!S_ISREG(reached.st_mode)) {
        return WriteInto(m_path);
    }
    // The replacement is made beside the final file. Where its canonical path is not that
    // file (a link through /proc to a removed file, or a change meanwhile), the file is
    // written in place through the link.
    const std::unique_ptr<char, decltype(&std::free)> canonical(::realpath(m_path.c_str(), nullptr),
                                                                &std::free);
    struct stat found {};
    if (canonical && ::lstat(canonical.get(), &found) == 0 && found.st_dev == reached.st_dev &&
        found.st_ino == reached.st_ino) {
        return Replace(canonical.get(), found);
    }
    return WriteInPlace(m_path);
}

// The name at the end of a chain of symbolic links: the first on the way that is not a
// link, here one that does not exist.
std::string AtomicFile::LastLinkTarget(const std::string& link) {
    std::string current = link;
    for (int followed = 0; followed < kMaxLinks; ++followed) {
        char next[PATH_MAX];
        const ssize_t length = ::readlink(current.c_str(), next, sizeof next);
        if (length < 0) {
            if (errno == ENOENT || errno == EINVAL) {
                return current; // nothing there, or no link (any more)
            }
            Fail(errno);
        }
        if (static_cast<std::size_t>(length) == sizeof next) {
            Fail(ENAMETOOLONG);
        }
        const std::string target(next, static_cast<std::size_t>(length));
        current = target.starts_with('/') ? target : current.substr(0, NameStart(current)) + target;
    }
    Fail(ELOOP);
}

void AtomicFile::Fail(int error) { throw FileError::FromErrno(error, m_path); }
