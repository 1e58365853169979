#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "WriteHelpers.h"
#include "output/files/FileError.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/SignalCleanup.h"
#include "tests/support/Bytes.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public testing::Test {
protected:
    TempFolder folder;
    const std::string target = folder / "barcode.bmp";
};

TEST_F(AtomicFileTest, WritesANewFileWithTheUsualPermissions) {
    const Bytes bytes = Pattern(862, 1);
    WriteAtomically(target, bytes);
    EXPECT_EQ(ReadBytes(target), bytes);
    EXPECT_EQ(folder.Names(), std::set<std::string>{"barcode.bmp"});

    const mode_t mask = umask(0);
    umask(mask);
    struct stat st {};
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0666 & ~mask);
}

TEST_F(AtomicFileTest, ReplacingALongerFileLeavesExactlyTheNewBytes) {
    WriteBytes(target, Pattern(10000, 9));
    const Bytes bytes = Pattern(462, 3);
    WriteAtomically(target, bytes);
    EXPECT_EQ(ReadBytes(target), bytes);
    EXPECT_EQ(folder.Names(), std::set<std::string>{"barcode.bmp"});
}

class AtomicFileModeTest : public AtomicFileTest, public testing::WithParamInterface<mode_t> {};

// Also the bits that the usual umask takes from a new file (group write, set-group-ID).
TEST_P(AtomicFileModeTest, ReplacingKeepsThePermissionsOfTheOldFile) {
    const mode_t mode = GetParam();
    WriteBytes(target, Pattern(10, 0));
    ASSERT_EQ(::chmod(target.c_str(), mode), 0);
    const mode_t mask = ::umask(022);
    WriteAtomically(target, Pattern(862, 5));
    ::umask(mask);
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode);
    EXPECT_EQ(ReadBytes(target), Pattern(862, 5));
}

INSTANTIATE_TEST_SUITE_P(Modes, AtomicFileModeTest, testing::Values(0640, 0664, 0666, 02755),
                         [](const auto& info) {
                             char octal[16];
                             std::snprintf(octal, sizeof octal, "Mode%04o", info.param);
                             return std::string(octal);
                         });

TEST_F(AtomicFileTest, WithoutCommitNothingChanges) {
    const Bytes old = Pattern(100, 4);
    WriteBytes(target, old);
    {
        AtomicFile file(target, SyncToDisk::Yes);
        const Bytes bytes = Pattern(862, 2);
        file.Write(bytes.data(), bytes.size());
    }
    {
        AtomicFile file(folder / "new.bmp", SyncToDisk::Yes);
        file.Write(old.data(), old.size());
    }
    EXPECT_EQ(ReadBytes(target), old);
    EXPECT_EQ(folder.Names(), std::set<std::string>{"barcode.bmp"});
}

TEST_F(AtomicFileTest, AnExceptionWhileWritingChangesNothing) {
    const Bytes old = Pattern(100, 4);
    WriteBytes(target, old);
    try {
        AtomicFile file(target, SyncToDisk::No);
        const Bytes bytes = Pattern(62, 2);
        file.Write(bytes.data(), bytes.size());
        throw std::runtime_error("the writer failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(ReadBytes(target), old);
    EXPECT_EQ(folder.Names(), std::set<std::string>{"barcode.bmp"});
}

struct RefusedCase {
    const char* name;
    std::string path; // "@" stands for the temporary folder
    FileErrorCause cause;
    friend void PrintTo(const RefusedCase& x, std::ostream* os) { *os << x.name; }
};

class AtomicFileRefusedTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(AtomicFileRefusedTest, NamesThePathAndTheCause) {
    TempFolder folder;
    std::string path = GetParam().path;
    if (path.starts_with('@')) {
        path = folder.Path().string() + path.substr(1);
    }
    try {
        WriteAtomically(path, Pattern(62, 1));
        ADD_FAILURE() << "no error for " << path;
    } catch (const FileError& error) {
        EXPECT_EQ(error.Cause(), GetParam().cause);
        EXPECT_EQ(error.Path(), path);
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
        EXPECT_FALSE(error.Reason().empty());
    }
    EXPECT_TRUE(folder.Names().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Paths, AtomicFileRefusedTest,
    testing::Values(RefusedCase{"MissingFolder", "@/missing/barcode.bmp", FileErrorCause::Other},
                    RefusedCase{"PathIsAFolder", "@", FileErrorCause::Other},
                    RefusedCase{"PathIsAFolderWithSlash", "@/", FileErrorCause::Other},
                    RefusedCase{"EmptyPath", "", FileErrorCause::Other},
                    // sysfs lets no one create files, not even root.
                    RefusedCase{"ReadOnlyFileSystem", "/sys/kernel/orvane-test.bmp",
                                FileErrorCause::AccessDenied}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AtomicFileTest, ReadOnlyExistingFileIsRefusedAndKept) {
    const Bytes old = Pattern(100, 4);
    WriteBytes(target, old);
    fs::permissions(folder.Path(), fs::perms::all);
    fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const int outcome =
        InChild([&] { return GiveUpRoot() ? TryWrite(target, Pattern(862, 1)) : 20; });
    EXPECT_EQ(outcome, kAccessDenied);
    EXPECT_EQ(ReadBytes(target), old);
    EXPECT_EQ(folder.Names(), std::set<std::string>{"barcode.bmp"});
}

TEST_F(AtomicFileTest, ReadOnlyFolderIsRefused) {
    fs::permissions(folder.Path(), fs::perms::owner_read | fs::perms::owner_exec |
                                       fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
    const int outcome =
        InChild([&] { return GiveUpRoot() ? TryWrite(target, Pattern(862, 1)) : 20; });
    EXPECT_EQ(outcome, kAccessDenied);
    EXPECT_TRUE(folder.Names().empty());
}

TEST_F(AtomicFileTest, AShortWriteIsDiskFullAndKeepsTheOldFile) {
    const Bytes old = Pattern(100, 4);
    WriteBytes(target, old);
    // The child may write files of at most 4096 bytes; a longer write stores only part
    // of its block and then fails with EFBIG, as the programs set up their signals: SIGXFSZ
    // does not end them.
    const int outcome = InChild([&] {
        InstallSignalCleanup();
        if (!LimitFileSize(4096)) {
            return 21;
        }
        return TryWrite(target, Pattern(20000, 1));
    });
    EXPECT_EQ(outcome, kDiskFull);
    EXPECT_EQ(ReadBytes(target), old);
    EXPECT_EQ(folder.Names(), std::set<std::string>{"barcode.bmp"});
}

struct ErrnoCase {
    int error;
    FileErrorCause cause;
    friend void PrintTo(const ErrnoCase& x, std::ostream* os) { *os << "errno " << x.error; }
};

class FileErrorTest : public testing::TestWithParam<ErrnoCase> {};

TEST_P(FileErrorTest, SortsTheSystemErrorIntoItsCause) {
    const FileError error = FileError::FromErrno(GetParam().error, "/a/b.bmp");
    EXPECT_EQ(error.Cause(), GetParam().cause);
    EXPECT_EQ(error.Path(), "/a/b.bmp");
    EXPECT_EQ(std::string(error.what()).rfind("/a/b.bmp", 0), 0u) << error.what();
}

// 0 stands for a write that stored fewer bytes than asked.
INSTANTIATE_TEST_SUITE_P(Errors, FileErrorTest,
                         testing::Values(ErrnoCase{0, FileErrorCause::DiskFull},
                                         ErrnoCase{EACCES, FileErrorCause::AccessDenied},
                                         ErrnoCase{EPERM, FileErrorCause::AccessDenied},
                                         ErrnoCase{EROFS, FileErrorCause::AccessDenied},
                                         ErrnoCase{ENOSPC, FileErrorCause::DiskFull},
                                         ErrnoCase{EDQUOT, FileErrorCause::DiskFull},
                                         ErrnoCase{EFBIG, FileErrorCause::DiskFull},
                                         ErrnoCase{ENOENT, FileErrorCause::Other},
                                         ErrnoCase{EISDIR, FileErrorCause::Other},
                                         ErrnoCase{EIO, FileErrorCause::Other}));

} // namespace
