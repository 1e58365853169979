#include "AtomicFile.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "TemporaryName.h"
#include "output/files/FileError.h"

// A new file, and the replacement of an existing one or its writing in place.

namespace {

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
    WriteOut(file.Get());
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
    WriteOut(file.Get());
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
    WriteOut(file.Get());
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
    WriteOut(file.Get());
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
    WriteOut(file.Get());
    if (::ftruncate(file.Get(), static_cast<off_t>(size)) != 0) {
        Fail(errno);
    }
    SyncFile(file.Get());
    if (const int error = file.Close()) {
        Fail(error);
    }
    return true;
}
