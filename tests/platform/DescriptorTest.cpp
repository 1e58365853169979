#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "WriteHelpers.h"
#include "platform/files/Descriptor.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/SystemCalls.h"
#include "tests/support/TempFolder.h"

namespace {

// A write or read that a signal interrupts before any byte moves (strace fails the first
// call of its kind with EINTR, without making it) is made again: every byte arrives.
TEST(Descriptor, AnInterruptedWriteIsMadeAgain) {
    TempFolder folder;
    const std::string path = folder / "bytes";
    const Bytes bytes = Pattern(5000, 1);
    const auto write = [&] {
        const Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
        return file.Valid() && !WriteAll(file.Get(), bytes.data(), bytes.size()) ? 0 : 1;
    };
    const TracedChild traced =
        TraceChild(write, "write", {"-e", "inject=write:error=EINTR:when=1"});
    EXPECT_EQ(traced.status, 0);
    EXPECT_EQ(traced.calls, (std::vector<std::string>{"write", "write"}));
    EXPECT_EQ(ReadBytes(path), bytes);
}

TEST(Descriptor, AnInterruptedReadIsMadeAgain) {
    TempFolder folder;
    const std::string path = folder / "bytes";
    const Bytes bytes = Pattern(300, 2);
    WriteBytes(path, bytes);
    const auto read = [&] {
        const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        Bytes got(bytes.size() + 1);
        const ssize_t count = ReadSomeAt(file.Get(), got.data(), got.size(), 0);
        got.resize(count < 0 ? 0 : static_cast<std::size_t>(count));
        return got == bytes ? 0 : 1;
    };
    const TracedChild traced =
        TraceChild(read, "pread64", {"-e", "inject=pread64:error=EINTR:when=1"});
    EXPECT_EQ(traced.status, 0);
    EXPECT_EQ(traced.calls, (std::vector<std::string>{"pread64", "pread64"}));
}

// A write that stores part of the bytes is followed by one for the rest, whose failure is
// the answer: here the file size limit, reached within the bytes (status 27 is EFBIG).
TEST(Descriptor, APartWrittenIsFollowedByTheRestOrItsError) {
    TempFolder folder;
    const std::string path = folder / "bytes";
    const Bytes bytes = Pattern(5000, 3);
    const int status = InChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1000, 1000};
        const Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
        if (!file.Valid() || ::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            return 100;
        }
        const std::optional<int> error = WriteAll(file.Get(), bytes.data(), bytes.size());
        return error ? *error : 0;
    });
    EXPECT_EQ(status, EFBIG);
    EXPECT_EQ(ReadBytes(path), Bytes(bytes.begin(), bytes.begin() + 1000));
}

TEST(Descriptor, AFullDeviceIsItsError) {
    const Descriptor full(::open("/dev/full", O_WRONLY | O_CLOEXEC));
    ASSERT_TRUE(full.Valid());
    const char byte = 'x';
    EXPECT_EQ(WriteAll(full.Get(), &byte, 1), std::optional<int>(ENOSPC));
}

// The descriptor is closed once, by whichever object holds it last: the pipe's reader
// sees its end only then.
TEST(Descriptor, IsClosedOnceByItsLastHolder) {
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    const Descriptor reader(ends[0]);
    Descriptor first(ends[1]);
    {
        const Descriptor second = std::move(first);
        EXPECT_FALSE(first.Valid());
        EXPECT_EQ(WriteAll(second.Get(), "a", 1), std::nullopt);
    }
    char got[2] = {};
    EXPECT_EQ(ReadSome(reader.Get(), got, sizeof got), 1);
    EXPECT_EQ(ReadSome(reader.Get(), got, sizeof got), 0); // the writer is closed
    EXPECT_EQ(first.Close(), EBADF);                       // and nothing is left to close
}

} // namespace
