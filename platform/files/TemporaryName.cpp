/*
 * Makes a temporary file in its target's own folder, and gives unnamed files their final name.
 * MakeTemporaryBeside notes each candidate name in a MadeFile before opening it. From then on the
 * MadeFile removes the file, unless Forget is called once the name is no longer its to remove.
 */
#include "TemporaryName.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <utility>

namespace {

std::string RandomSuffix() {
    static thread_local std::minstd_rand generator{std::random_device{}()};
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    // The array holds 36 characters and the closing NUL, so sizeof is 37 and the last index to
    // pick is 35.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2);
    std::string suffix(6, ' ');
    for (char& c : suffix) {
        c = kAlphabet[pick(generator)];
    }
    return suffix;
}

} // namespace

std::size_t NameStart(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

std::string FolderOf(const std::string& path) {
    const std::size_t start = NameStart(path);
    // The slash is kept: "/tmp/a.pdf" gives "/tmp/", so the root folder stays "/".
    return start == 0 ? "." : path.substr(0, start);
}

void MadeFile::Note(std::string path) {
    m_path = std::move(path);
    m_removedOnSignal = RemovedOnSignal(m_path);
}

void MadeFile::Remove() {
    if (!m_path.empty()) {
        ::unlink(m_path.c_str());
        Forget();
    }
}

void MadeFile::Forget() {
    m_removedOnSignal.Release();
    m_path.clear();
}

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
        // Forget, not Remove: after EEXIST the file of that name is someone else's and must not be
        // unlinked. Only that error is worth another name; a missing folder, say, would fail each
        // time.
        made.Forget();
        if (error != EEXIST) {
            return error;
        }
    }
    return EEXIST;
}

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
    // The /proc entry is a symbolic link; without AT_SYMLINK_FOLLOW the call would try to link
    // that entry itself, not the open file.
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0;
}
