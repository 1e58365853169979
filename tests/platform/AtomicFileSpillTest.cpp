// A file larger than AtomicFile keeps in memory: its bytes wait in a spill file, and reach
// every kind of target whole, by each route.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <utility>

#include "WriteHelpers.h"
#include "output/files/FileError.h"
#include "platform/files/AtomicFile.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Writes `bytes` in blocks of 64 KiB, as the PDF writer does.
void WriteInBlocks(const std::string& path, const Bytes& bytes) {
    AtomicFile file(path, SyncToDisk::No);
    constexpr std::size_t kBlock = 64 * 1024;
    for (std::size_t at = 0; at < bytes.size(); at += kBlock) {
        file.Write(bytes.data() + at, std::min(kBlock, bytes.size() - at));
    }
    file.Commit();
}

TEST(AtomicFileSpill, EveryRouteGetsTheWholeFile) {
    const Bytes bytes = Pattern(3 * AtomicFile::kSpillBytes + 12345, 7);
    const struct {
        const char* name;
        std::function<void(const std::string&)> prepare;
    } routes[] = {
        {"a new file", [](const std::string&) {}},
        {"a file replaced", [](const std::string& path) { WriteBytes(path, Pattern(100, 1)); }},
        {"a file with two links, written in place",
         [](const std::string& path) {
             WriteBytes(path, Pattern(2 * AtomicFile::kSpillBytes, 2));
             fs::create_hard_link(path, path + ".other");
         }},
    };
    for (const auto& route : routes) {
        SCOPED_TRACE(route.name);
        TempFolder folder;
        const std::string path = folder / "labels.pdf";
        route.prepare(path);
        WriteInBlocks(path, bytes);
        EXPECT_EQ(ReadBytes(path), bytes);
        EXPECT_FALSE(folder.Names().contains(".labels.pdf")) << "no temporary file left";
    }
}

// All that comes through the reading end of a pipe, opened without waiting, until the
// writers it has had are all gone.
Bytes ReadUntilTheWritersLeave(int reader) {
    Bytes bytes;
    std::uint8_t buffer[64 * 1024];
    for (;;) {
        pollfd poller{reader, POLLIN, 0};
        if (::poll(&poller, 1, -1) < 0 && errno != EINTR) {
            break;
        }
        const ssize_t got = ::read(reader, buffer, sizeof buffer);
        if (got > 0) {
            bytes.insert(bytes.end(), buffer, buffer + got);
        } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
            break;
        }
    }
    return bytes;
}

// A writer that opens a pipe and closes it again when it goes, so that its reader comes
// to the end also where the file's writer never came.
class LastWriter {
public:
    explicit LastWriter(std::string fifo) : m_fifo(std::move(fifo)) {}
    ~LastWriter() { ::close(::open(m_fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)); }
    LastWriter(const LastWriter&) = delete;
    LastWriter& operator=(const LastWriter&) = delete;

private:
    std::string m_fifo;
};

TEST(AtomicFileSpill, APipeGetsTheWholeFile) {
    TempFolder folder;
    const std::string fifo = folder / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const Bytes bytes = Pattern(AtomicFile::kSpillBytes * 2 + 3, 5);
    // The reading end is open before the file is written, and read on a thread meanwhile.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    Bytes read;
    {
        std::jthread reading([&] { read = ReadUntilTheWritersLeave(reader); });
        const LastWriter end(fifo);
        try {
            WriteInBlocks(fifo, bytes);
        } catch (const FileError& error) {
            ADD_FAILURE() << error.what();
        }
    }
    ::close(reader);
    EXPECT_EQ(read, bytes);
}

} // namespace
