// The file writer on every kind of target, with real files in a temporary folder: links
// followed, pipes, terminals and sockets written into or refused but never replaced, other
// users' files kept theirs, and files that cannot be replaced written in place.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "WriteHelpers.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/SignalCleanup.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/SystemCalls.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Names = std::set<std::string>;

// Reads n bytes from a descriptor, or what comes before its end or a pause of 5 seconds.
Bytes ReadFrom(int fd, std::size_t n) {
    Bytes bytes(n);
    std::size_t done = 0;
    for (pollfd poller{fd, POLLIN, 0}; done < n && ::poll(&poller, 1, 5000) == 1;) {
        const ssize_t got = ::read(fd, bytes.data() + done, n - done);
        if (got <= 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return bytes;
}

std::string ProcLinkTo(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

class AtomicFileTargetTest : public testing::Test {
protected:
    TempFolder folder;
    const std::string target = folder / "barcode.bmp";
    const Bytes old = Pattern(10000, 9); // longer than any barcode file
    const Bytes bytes = Pattern(862, 3);
};

TEST_F(AtomicFileTargetTest, AChainOfLinksIsFollowedToItsFileAndStays) {
    // barcode.bmp -> sub/next.bmp -> ../data/real.bmp, both relative to their folder.
    fs::create_directory(folder.Path() / "sub");
    fs::create_directory(folder.Path() / "data");
    WriteBytes(folder / "data/real.bmp", old);
    fs::permissions(folder / "data/real.bmp", fs::perms(0640));
    fs::create_symlink("sub/next.bmp", target);
    fs::create_symlink("../data/real.bmp", folder / "sub/next.bmp");

    WriteAtomically(target, bytes);

    EXPECT_EQ(fs::read_symlink(target), "sub/next.bmp");
    EXPECT_EQ(fs::read_symlink(folder / "sub/next.bmp"), "../data/real.bmp");
    const FileState real = StateOf(folder / "data/real.bmp");
    EXPECT_EQ(real.bytes, bytes);
    EXPECT_EQ(real.mode & 07777, 0640u);
    EXPECT_EQ(folder.Listing(),
              (Names{"barcode.bmp", "data", "data/real.bmp", "sub", "sub/next.bmp"}));
}

TEST_F(AtomicFileTargetTest, ALinkToNothingCreatesTheFileItNames) {
    fs::create_directory(folder.Path() / "sub");
    fs::create_symlink("sub/new.bmp", target);
    WriteAtomically(target, bytes);
    EXPECT_EQ(fs::read_symlink(target), "sub/new.bmp");
    EXPECT_EQ(ReadBytes(folder / "sub/new.bmp"), bytes);
    EXPECT_EQ(folder.Listing(), (Names{"barcode.bmp", "sub", "sub/new.bmp"}));
}

TEST_F(AtomicFileTargetTest, ALoopOfLinksIsRefusedAndStays) {
    fs::create_symlink("other.bmp", target);
    fs::create_symlink("barcode.bmp", folder / "other.bmp");
    EXPECT_EQ(TryWrite(target, bytes), kOther); // too many levels of symbolic links
    EXPECT_EQ(fs::read_symlink(target), "other.bmp");
    EXPECT_EQ(folder.Names(), (Names{"barcode.bmp", "other.bmp"}));
}

TEST_F(AtomicFileTargetTest, AFifoIsWrittenIntoForItsReaderAndStays) {
    ASSERT_EQ(::mkfifo(target.c_str(), 0644), 0);
    // The test reads the pipe: open before the file is written, without waiting for a
    // writer. The bytes fit the pipe's buffer.
    const int reader = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(TryWrite(target, bytes), kCommitted);
    EXPECT_EQ(ReadFrom(reader, bytes.size() + 1), bytes) << "all of them, then the end";
    ::close(reader);
    EXPECT_TRUE(fs::is_fifo(target));
    EXPECT_EQ(folder.Names(), Names{"barcode.bmp"});
}

// A reader that opens the pipe just after the save has first tried it, as `cat pipe &`
// started beside the program may: the first open is answered as the kernel answers where
// no reader is there yet, and the reader is there for the next.
TEST_F(AtomicFileTargetTest, AFifoWhoseReaderComesAMomentLaterIsWrittenInto) {
    ASSERT_EQ(::mkfifo(target.c_str(), 0644), 0);
    const int reader = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const TracedChild traced = TraceChild([&] { return TryWrite(target, bytes); }, "openat",
                                          {"-e", "inject=openat:error=ENXIO:when=1", "-P", target});
    EXPECT_EQ(traced.status, kCommitted);
    EXPECT_EQ(traced.calls, (std::vector<std::string>{"openat", "openat"}));
    EXPECT_EQ(ReadFrom(reader, bytes.size() + 1), bytes) << "all of them, then the end";
    ::close(reader);
    EXPECT_TRUE(fs::is_fifo(target));
}

// Refused after the short wait for a reader, not held until one comes.
TEST_F(AtomicFileTargetTest, AFifoThatNothingReadsIsRefusedSoon) {
    ASSERT_EQ(::mkfifo(target.c_str(), 0644), 0);
    fs::create_symlink("barcode.bmp", folder / "link.bmp");
    for (const std::string& path : {target, folder / "link.bmp"}) {
        // In a child, so that a wait for a reader would be ended with it.
        const ChildReport child = InChildReporting([&](std::string& report) {
            ::alarm(60);
            try {
                WriteAtomically(path, bytes);
            } catch (const FileError& error) {
                report = error.what();
            }
            return 0;
        });
        EXPECT_EQ(child.status, 0) << path;
        EXPECT_EQ(child.report, path + ": nothing is reading from it");
    }
    EXPECT_TRUE(fs::is_fifo(target));
    EXPECT_EQ(folder.Names(), (Names{"barcode.bmp", "link.bmp"}));
}

TEST_F(AtomicFileTargetTest, ALinkToAnOpenPipeWritesIntoThePipe) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    fs::create_symlink(ProcLinkTo(ends[1]), target); // as /dev/stdout is to standard output
    WriteAtomically(target, bytes);
    ::close(ends[1]);
    EXPECT_EQ(ReadFrom(ends[0], bytes.size() + 1), bytes);
    ::close(ends[0]);
    EXPECT_EQ(fs::read_symlink(target), ProcLinkTo(ends[1]));
    EXPECT_EQ(folder.Names(), Names{"barcode.bmp"});
}

TEST_F(AtomicFileTargetTest, ALinkToATerminalWritesIntoTheTerminal) {
    // A pseudo-terminal of this test's own, passing bytes unchanged.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    termios raw{};
    ASSERT_EQ(::tcgetattr(terminal, &raw), 0);
    ::cfmakeraw(&raw);
    ASSERT_EQ(::tcsetattr(terminal, TCSANOW, &raw), 0);
    fs::create_symlink(ProcLinkTo(terminal), target);

    WriteAtomically(target, bytes);

    EXPECT_EQ(ReadFrom(master, bytes.size()), bytes);
    EXPECT_TRUE(fs::is_symlink(target));
    EXPECT_EQ(folder.Names(), Names{"barcode.bmp"});
    ::close(terminal);
    ::close(master);
}

TEST_F(AtomicFileTargetTest, ASocketIsRefusedAndStays) {
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(target.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, target.c_str(), target.size() + 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(TryWrite(target, bytes), kOther); // no such device or address
    EXPECT_TRUE(fs::is_socket(target));
    EXPECT_EQ(folder.Names(), Names{"barcode.bmp"});
    ::close(listener);
}

TEST_F(AtomicFileTargetTest, ReplacingAnotherUsersFileKeepsItsOwnerGroupAndMode) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a file to another user";
    }
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    WriteBytes(target, old);
    ASSERT_EQ(::chown(target.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    ASSERT_EQ(::chmod(target.c_str(), 0604), 0);
    const FileState before = StateOf(target);

    WriteAtomically(target, bytes);

    const FileState after = StateOf(target);
    EXPECT_EQ(after.bytes, bytes);
    EXPECT_NE(after.inode, before.inode) << "replaced whole, not written over";
    EXPECT_EQ(after.owner, nobody->pw_uid);
    EXPECT_EQ(after.group, nobody->pw_gid);
    EXPECT_EQ(after.mode, before.mode);
    EXPECT_EQ(folder.Names(), Names{"barcode.bmp"});
}

// Where a replacement could not be the same file to everyone, the file is written in
// place: the same file, owner, group and mode, exactly the new bytes.
void ExpectWrittenInPlace(const FileState& before, const FileState& after, const Bytes& bytes) {
    EXPECT_EQ(after.bytes, bytes);
    EXPECT_EQ(after.inode, before.inode);
    EXPECT_EQ(after.owner, before.owner);
    EXPECT_EQ(after.group, before.group);
    EXPECT_EQ(after.mode, before.mode);
    EXPECT_EQ(after.links, before.links);
}

TEST_F(AtomicFileTargetTest, AFileWithOtherHardLinksIsWrittenInPlace) {
    WriteBytes(target, old);
    fs::create_hard_link(target, folder / "other.bmp");
    const FileState before = StateOf(target);
    WriteAtomically(target, bytes);
    ExpectWrittenInPlace(before, StateOf(target), bytes);
    EXPECT_EQ(ReadBytes(folder / "other.bmp"), bytes);
    EXPECT_EQ(folder.Names(), (Names{"barcode.bmp", "other.bmp"}));
}

TEST_F(AtomicFileTargetTest, ANameTooLongForATemporaryNameIsWrittenInPlace) {
    const std::string longest = folder / std::string(250, 'n'); // 255 bytes at most
    WriteBytes(longest, old);
    const FileState before = StateOf(longest);
    WriteAtomically(longest, bytes);
    ExpectWrittenInPlace(before, StateOf(longest), bytes);

    const std::string fresh = folder / std::string(255, 'f');
    WriteAtomically(fresh, bytes);
    EXPECT_EQ(ReadBytes(fresh), bytes);
    EXPECT_EQ(folder.Names(), (Names{std::string(250, 'n'), std::string(255, 'f')}));
}

TEST_F(AtomicFileTargetTest, WritingInPlaceFailsBeforeAnyByteChangesWhenTheBytesCannotFit) {
    const Bytes shortOld = Pattern(100, 4);
    WriteBytes(target, shortOld);
    fs::create_hard_link(target, folder / "other.bmp"); // to be written in place
    // Files of at most 4096 bytes: the 20,000 new ones cannot fit.
    const int outcome = InChild([&] {
        InstallSignalCleanup();
        return LimitFileSize(4096) ? TryWrite(target, Pattern(20000, 1)) : 21;
    });
    EXPECT_EQ(outcome, kDiskFull);
    EXPECT_EQ(ReadBytes(target), shortOld);
    EXPECT_EQ(folder.Names(), (Names{"barcode.bmp", "other.bmp"}));
}

struct UnprivilegedCase {
    const char* name;
    mode_t folderMode; // of the folder that holds the file
    bool rootsFile;    // the file is root's; else it is the saving user's
    mode_t fileMode;
    friend void PrintTo(const UnprivilegedCase& c, std::ostream* os) { *os << c.name; }
};

class AtomicFileUnprivilegedTest : public testing::TestWithParam<UnprivilegedCase> {};

// A user saves a file that they may write but not replace: as a plain open and write does.
TEST_P(AtomicFileUnprivilegedTest, WritesInPlaceWhatItMayNotReplace) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to make files of two users";
    }
    const UnprivilegedCase& c = GetParam();
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    TempFolder base;
    fs::permissions(base.Path(), fs::perms(0755));
    const std::string folder = base / "shared";
    const std::string target = folder + "/barcode.bmp";
    fs::create_directory(folder);
    WriteBytes(target, Pattern(10000, 9));
    ASSERT_EQ(::chmod(target.c_str(), c.fileMode), 0);
    if (!c.rootsFile) {
        ASSERT_EQ(::chown(target.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }
    ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
    const FileState before = StateOf(target);
    const Bytes bytes = Pattern(862, 3);

    EXPECT_EQ(InChild([&] { return GiveUpRoot() ? TryWrite(target, bytes) : 20; }), kCommitted);

    ExpectWrittenInPlace(before, StateOf(target), bytes);
    EXPECT_EQ(base.Listing(), (Names{"shared", "shared/barcode.bmp"}));
}

INSTANTIATE_TEST_SUITE_P(Files, AtomicFileUnprivilegedTest,
                         testing::Values(
                             // A replacement would be the saving user's.
                             UnprivilegedCase{"AnotherUsersFile", 0777, true, 0666},
                             // No temporary file can be made beside the file.
                             UnprivilegedCase{"ReadOnlyFolder", 0555, false, 0644},
                             // Only the file's owner or the folder's may replace it, as in /tmp.
                             UnprivilegedCase{"StickyFolder", 01777, true, 0666}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SyncCase {
    const char* name;
    bool existing; // the file is there before
    SyncToDisk sync;
    std::vector<std::string> calls; // fsync and the call that names the file, in order
    // Failing the first openat (strace injects the error into a call only that it traces).
    std::string failFirstOpen = {}; // the error, or none
    friend void PrintTo(const SyncCase& c, std::ostream* os) { *os << c.name; }
};

class AtomicFileSyncTest : public testing::TestWithParam<SyncCase> {};

TEST_P(AtomicFileSyncTest, FlushesTheFileBeforeItTakesTheNameAndTheFolderAfter) {
    const SyncCase& c = GetParam();
    TempFolder folder;
    const std::string target = folder / "barcode.bmp";
    if (c.existing) {
        WriteBytes(target, Pattern(100, 4));
    }
    const auto save = [&] {
        WriteAtomically(target, Pattern(862, 3), c.sync);
        return 0;
    };
    std::string calls = "fsync,fdatasync,sync_file_range,linkat,rename,renameat,renameat2";
    std::vector<std::string> strace;
    if (!c.failFirstOpen.empty()) {
        calls += ",openat";
        strace = {"-e", "inject=openat:error=" + c.failFirstOpen + ":when=1"};
    }
    const TracedChild traced = TraceChild(save, calls, strace);
    EXPECT_EQ(traced.status, 0);
    EXPECT_EQ(traced.calls, c.calls);
    EXPECT_EQ(ReadBytes(target), Pattern(862, 3));
}

INSTANTIATE_TEST_SUITE_P(
    Routes, AtomicFileSyncTest,
    testing::Values(SyncCase{"NewFile", false, SyncToDisk::Yes, {"fsync", "linkat", "fsync"}},
                    SyncCase{"NewFileUnsynced", false, SyncToDisk::No, {"linkat"}},
                    // Where the kernel or the file system makes no unnamed files (the
                    // first open, of the folder with O_TMPFILE, refused): a temporary file
                    // beside the target, renamed to it without replacing.
                    SyncCase{"NewFileWithoutUnnamedFiles",
                             false,
                             SyncToDisk::Yes,
                             {"openat", "openat", "fsync", "renameat2", "openat", "fsync"},
                             "EOPNOTSUPP"},
                    SyncCase{"Replaced", true, SyncToDisk::Yes, {"fsync", "rename", "fsync"}},
                    SyncCase{"ReplacedUnsynced", true, SyncToDisk::No, {"rename"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
