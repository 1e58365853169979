#include "AtomicFile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <thread>
#include <utility>

#include "SignalCleanup.h"
#include "output/files/FileError.h"

namespace {

// Enough for the largest bitmap, so that a barcode is gathered without reallocating.
constexpr std::size_t kInitialCapacity = 8192;
// The bytes copied at a time from the spill file to the target.
constexpr std::size_t kCopyBlockBytes = 64 * 1024;
// How often the target may turn up or go away between the look at it and the linking or
// renaming before the save gives up.
constexpr int kAttempts = 3;
// Symbolic links followed at most on the way to the final file, as the kernel does.
constexpr int kMaxLinks = 40;
// How long a pipe that nothing reads from yet is given for its reader to open it, as in
// `cat pipe & orvane-cli -o pipe`, where the two start at once; and how often it is tried.
constexpr std::chrono::milliseconds kReaderWait{2000};
constexpr std::chrono::milliseconds kReaderRetry{10};

// A file descriptor, closed with the object unless closed before.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return m_fd; }
    bool Valid() const { return m_fd >= 0; }
    // Hands the descriptor over to the caller, who closes it.
    int Release() { return std::exchange(m_fd, -1); }
    void Reset(int fd) {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        m_fd = fd;
    }
    // Closes the file; 0, or the error number when closing failed.
    int Close() {
        const int fd = std::exchange(m_fd, -1);
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int m_fd = -1;
};

// A file made for the moment: removed with this object unless forgotten before, and
// removed should a signal end the process meanwhile.
class MadeFile {
public:
    MadeFile() = default;
    ~MadeFile() { Remove(); }
    MadeFile(const MadeFile&) = delete;
    MadeFile& operator=(const MadeFile&) = delete;

    const std::string& Path() const { return m_path; }

    // Notes path for removal; done before the file exists where nothing else can have made
    // a file of that name.
    void Note(std::string path) {
        m_path = std::move(path);
        m_removedOnSignal = RemovedOnSignal(m_path);
    }
    void Remove() {
        if (!m_path.empty()) {
            ::unlink(m_path.c_str());
            Forget();
        }
    }
    // The file has taken the target's name, or never came to be: nothing to remove.
    void Forget() {
        m_removedOnSignal.Release();
        m_path.clear();
    }

private:
    std::string m_path;
    RemovedOnSignal m_removedOnSignal;
};

std::size_t NameStart(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

std::string FolderOf(const std::string& path) {
    const std::size_t start = NameStart(path);
    return start == 0 ? "." : path.substr(0, start);
}

std::string RandomSuffix() {
    static thread_local std::minstd_rand generator{std::random_device{}()};
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2);
    std::string suffix(6, ' ');
    for (char& c : suffix) {
        c = kAlphabet[pick(generator)];
    }
    return suffix;
}

// Makes a new file ".NAME.XXXXXX" beside target with the given permission bits. Gives 0,
// or the error number when no such file can be made.
int MakeTemporaryBeside(const std::string& target, mode_t mode, Descriptor& file, MadeFile& made) {
    const std::size_t start = NameStart(target);
    const std::string prefix = target.substr(0, start) + "." + target.substr(start) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Random names are noted first, so that the file is never there unnoted.
        made.Note(prefix + RandomSuffix());
        file.Reset(::open(made.Path().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        if (file.Valid()) {
            return 0;
        }
        const int error = errno;
        made.Forget();
        if (error != EEXIST) {
            return error;
        }
    }
    return EEXIST;
}

// Gives an unnamed file the target's name; never replaces anything (EEXIST).
bool LinkUnnamed(int fd, const std::string& target) {
    if (::linkat(fd, "", AT_FDCWD, target.c_str(), AT_EMPTY_PATH) == 0) {
        return true;
    }
    if (errno == EEXIST) {
        return false;
    }
    // Kernels that keep the direct way to privileged processes refuse it; the way through
    // /proc is open to everyone.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// Gives a new file the owner, group and permission bits of the file it replaces; false
// when they cannot be given.
bool KeepOwnerAndMode(int fd, const struct stat& old) {
    struct stat made {};
    if (::fstat(fd, &made) != 0) {
        return false;
    }
    const bool sameOwner = made.st_uid == old.st_uid && made.st_gid == old.st_gid;
    if (!sameOwner && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
        return false;
    }
    // A change of owner clears the set-user-ID and set-group-ID bits: the bits come last.
    const mode_t mode = old.st_mode & 07777;
    return (sameOwner && (made.st_mode & 07777) == mode) || ::fchmod(fd, mode) == 0;
}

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

AtomicFile::~AtomicFile() {
    if (m_staged >= 0) {
        ::close(m_staged);
    }
    if (m_spill >= 0) {
        ::close(m_spill);
    }
}

void AtomicFile::Write(const std::uint8_t* data, std::size_t size) {
    // What would take the bytes in memory past kSpillBytes goes to the spill file first,
    // and the buffer grows by doubling up to kSpillBytes, never beyond.
    if (m_bytes.size() + size > kSpillBytes) {
        Spill(m_bytes.data(), m_bytes.size());
        m_bytes.clear();
        if (size > kSpillBytes) {
            Spill(data, size);
            return;
        }
    }
    if (m_bytes.size() + size > m_bytes.capacity()) {
        m_bytes.reserve(
            std::min(kSpillBytes, std::max(2 * m_bytes.capacity(), m_bytes.size() + size)));
    }
    m_bytes.insert(m_bytes.end(), data, data + size);
}

// Appends the bytes to the spill file, made on the first call: a file without a name in
// the target's folder, else in the temporary folder.
void AtomicFile::Spill(const std::uint8_t* data, std::size_t size) {
    if (m_spill < 0) {
        const char* tmpdir = std::getenv("TMPDIR");
        for (const std::string& folder :
             {FolderOf(m_path), std::string(tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : ""),
              std::string("/tmp")}) {
            if (!folder.empty() &&
                (m_spill = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600)) >= 0) {
                break;
            }
        }
        if (m_spill < 0) {
            Fail(errno);
        }
    }
    for (std::size_t done = 0; done < size;) {
        const ssize_t written = ::write(m_spill, data + done, size - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            Fail(written < 0 ? errno : 0);
        }
        done += static_cast<std::size_t>(written);
    }
    m_spilled += size;
}

void AtomicFile::Stage() noexcept {
    // No look at the path first, unless the file is to be flushed: the look would cost
    // every new file a system call, to spare a replacement writing a file that no one sees,
    // but flushing that file to disk for nothing would cost far more.
    struct stat target {};
    if (m_staged >= 0 ||
        (m_sync == SyncToDisk::Yes && (::lstat(m_path.c_str(), &target) == 0 || errno != ENOENT))) {
        return;
    }
    Descriptor file(::open(FolderOf(m_path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (!file.Valid()) {
        return;
    }
    try {
        WriteAll(file.Get());
        SyncFile(file.Get());
    } catch (...) {
        return; // Commit's route meets the same failure, and reports it
    }
    m_staged = file.Release();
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
    Descriptor file(std::exchange(m_staged, -1));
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

bool AtomicFile::Create(const std::string& target) {
    if (NameStart(target) == target.size()) {
        Fail(EISDIR); // a link to "folder/"
    }
    Descriptor file(::open(FolderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (!file.Valid()) {
        // Without O_TMPFILE in the kernel or the file system, a temporary name does. Whatever
        // else keeps the folder from taking the file, a plain open meets and reports.
        const int error = errno;
        return error == EOPNOTSUPP || error == EISDIR || error == EINVAL
                   ? CreateThroughTemporary(target)
                   : CreateDirectly(target);
    }
    WriteAll(file.Get());
    SyncFile(file.Get());
    if (!LinkUnnamed(file.Get(), target)) {
        // The target turned up meanwhile, or this file system makes no links.
        return errno == EEXIST ? false : CreateThroughTemporary(target);
    }
    if (const int error = file.Close()) {
        ::unlink(target.c_str()); // the file was new: take back what may be partial
        Fail(error);
    }
    SyncFolder(target);
    return true;
}

bool AtomicFile::CreateThroughTemporary(const std::string& target) {
    Descriptor file;
    MadeFile temporary;
    if (MakeTemporaryBeside(target, 0666, file, temporary) != 0) {
        return CreateDirectly(target);
    }
    WriteAll(file.Get());
    SyncFile(file.Get());
    if (const int error = file.Close()) {
        Fail(error);
    }
    if (::renameat2(AT_FDCWD, temporary.Path().c_str(), AT_FDCWD, target.c_str(),
                    RENAME_NOREPLACE) != 0) {
        if (errno == EEXIST) {
            return false;
        }
        // File systems that cannot rename without replacing.
        if ((errno != EINVAL && errno != ENOSYS) ||
            ::rename(temporary.Path().c_str(), target.c_str()) != 0) {
            Fail(errno);
        }
    }
    temporary.Forget();
    SyncFolder(target);
    return true;
}

// The last way to a new file: the file itself, removed again should writing it fail.
bool AtomicFile::CreateDirectly(const std::string& target) {
    Descriptor file;
    MadeFile created;
    {
        // The name is noted only once this call has made the file.
        SignalsHeld held;
        file.Reset(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (!file.Valid()) {
            const int error = errno;
            if (error == EEXIST) {
                return false;
            }
            Fail(error);
        }
        created.Note(target);
    }
    WriteAll(file.Get());
    SyncFile(file.Get());
    if (const int error = file.Close()) {
        Fail(error);
    }
    created.Forget();
    SyncFolder(target);
    return true;
}

bool AtomicFile::Replace(const std::string& target, const struct stat& old) {
    const uid_t user = ::geteuid();
    // Renaming would replace even a file that may not be written: check that it may.
    if (user != 0 && !(old.st_uid == user && (old.st_mode & S_IWUSR) != 0) &&
        ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        Fail(errno);
    }
    // A replacement would leave the other hard links with the old bytes, and could not be
    // given to another user.
    if (old.st_nlink > 1 || (user != 0 && old.st_uid != user)) {
        return WriteInPlace(target);
    }
    Descriptor file;
    MadeFile temporary;
    if (MakeTemporaryBeside(target, old.st_mode & 0777, file, temporary) != 0) {
        return WriteInPlace(target);
    }
    WriteAll(file.Get());
    if (!KeepOwnerAndMode(file.Get(), old)) {
        temporary.Remove();
        return WriteInPlace(target);
    }
    SyncFile(file.Get());
    if (const int error = file.Close()) {
        Fail(error);
    }
    if (::rename(temporary.Path().c_str(), target.c_str()) != 0) {
        const int error = errno;
        // A sticky folder lets only the file's owner (or the folder's) replace it.
        if (error != EPERM && error != EACCES) {
            Fail(error);
        }
        temporary.Remove();
        return WriteInPlace(target);
    }
    temporary.Forget();
    SyncFolder(target);
    return true;
}

// Writes over the existing file as a plain open and write would, except that what can
// be known to fail fails before any byte changes, and the old bytes beyond the new ones
// are cut off only once the new ones are written.
bool AtomicFile::WriteInPlace(const std::string& target) {
    Descriptor file(OpenExisting(target));
    if (!file.Valid()) {
        return false;
    }
    const std::size_t size = Size();
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        size > limit.rlim_cur) {
        Fail(EFBIG);
    }
    // Where the file system cannot reserve space, writing finds out.
    if (size > 0 &&
        ::fallocate(file.Get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) != 0 &&
        (errno == ENOSPC || errno == EDQUOT || errno == EFBIG)) {
        Fail(errno);
    }
    WriteAll(file.Get());
    if (::ftruncate(file.Get(), static_cast<off_t>(size)) != 0) {
        Fail(errno);
    }
    SyncFile(file.Get());
    if (const int error = file.Close()) {
        Fail(error);
    }
    return true;
}

// A device, pipe or socket: opened and written into as it is.
bool AtomicFile::WriteInto(const std::string& target) {
    Descriptor file(OpenExisting(target));
    if (!file.Valid()) {
        return false;
    }
    WriteAll(file.Get());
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

void AtomicFile::WriteAll(int fd) {
    // The spilled bytes first, copied block by block.
    std::vector<std::uint8_t> block(m_spill >= 0 ? kCopyBlockBytes : 0);
    for (off_t at = 0; at < static_cast<off_t>(m_spilled);) {
        const ssize_t got = ::pread(m_spill, block.data(), block.size(), at);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            Fail(got < 0 ? errno : EIO);
        }
        for (ssize_t done = 0; done < got;) {
            errno = 0;
            const ssize_t written =
                ::write(fd, block.data() + done, static_cast<std::size_t>(got - done));
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written <= 0) {
                Fail(errno);
            }
            done += written;
        }
        at += got;
    }
    for (std::size_t done = 0; done < m_bytes.size();) {
        errno = 0;
        const ssize_t written = ::write(fd, m_bytes.data() + done, m_bytes.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            Fail(errno); // 0 bytes stored: errno stays 0, a short write
        }
        done += static_cast<std::size_t>(written);
    }
}

void AtomicFile::SyncFile(int fd) {
    // Pipes and terminals have nothing to flush (EINVAL, EROFS).
    if (m_sync == SyncToDisk::Yes && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
        Fail(errno);
    }
}

void AtomicFile::SyncFolder(const std::string& target) {
    if (m_sync == SyncToDisk::No) {
        return;
    }
    // A folder that may not be read cannot be opened to flush it; the file itself is on disk.
    Descriptor folder(::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Valid() && ::fsync(folder.Get()) != 0 && errno != EINVAL) {
        Fail(errno);
    }
}

void AtomicFile::Fail(int error) { throw FileError::FromErrno(error, m_path); }
