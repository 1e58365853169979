// The Save command meeting file errors: with real file systems in a child process (which
// may give up root's rights or limit the file size), and with errors from a stand-in store.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <sstream>

#include "SaveFakes.h"
#include "output/commands/SaveBmpCommand.h"
#include "output/files/FileError.h"
#include "output/files/FileStore.h"
#include "platform/files/AtomicFileStore.h"
#include "platform/files/SignalCleanup.h"
#include "tests/support/Bytes.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/MemoryFile.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

const std::string kTitle = "orvane";

std::string WithPath(std::string text, const std::string& path) {
    return text.replace(text.find("%1"), 2, path);
}

// What a folder holds: every entry with what identifies its bytes, folders marked as such.
std::map<std::string, std::string> Snapshot(const TempFolder& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& name : folder.Listing()) {
        const fs::path path = folder.Path() / name;
        if (fs::is_directory(path)) {
            entries[name] = "<folder>";
        } else {
            // Its length and an FNV-1a hash of its bytes: short enough to show.
            std::uint64_t hash = 14695981039346656037u;
            const auto bytes = ReadBytes(path);
            for (const unsigned char byte : bytes) {
                hash = (hash ^ byte) * 1099511628211u;
            }
            entries[name] = std::to_string(bytes.size()) + " bytes, hash " + std::to_string(hash);
        }
    }
    return entries;
}

struct ChildLimits {
    bool unprivileged = false; // give up root's rights first
    rlim_t fileSizeLimit = RLIM_INFINITY;
};

// Saves to path as the dialog does, in the calling process (a child), and reports the
// messages shown, three lines each.
int SaveAndReport(const std::string& path, const ChildLimits& limits, std::string& report) {
    if (limits.unprivileged && !GiveUpRoot()) {
        return 2;
    }
    if (limits.fileSizeLimit != RLIM_INFINITY) {
        // As the dialog program starts: writing past the limit then fails with EFBIG
        // instead of ending the process.
        InstallSignalCleanup();
        if (!LimitFileSize(limits.fileSizeLimit)) {
            return 3;
        }
    }
    CallLog log;
    FakePanel panel(log);
    panel.Generate("", true); // an 862-byte file
    RecordingPrompts prompts(log);
    prompts.AnswerWith(path);
    AtomicFileStore store;
    SaveBmp(panel, prompts, store, kTitle);

    std::ostringstream out;
    for (const Message& m : prompts.messages) {
        out << m.text << '\n' << m.caption << '\n' << static_cast<int>(m.icon) << '\n';
    }
    report = out.str();
    return 0;
}

// Saves to path in a child process and gives back the messages the command showed.
std::vector<Message> SaveInChild(const std::string& path, const ChildLimits& limits) {
    const ChildReport child =
        InChildReporting([&](std::string& report) { return SaveAndReport(path, limits, report); });
    EXPECT_EQ(child.status, 0) << "child status";

    std::vector<Message> messages;
    std::istringstream in(child.report);
    for (std::string messageText, caption, icon;
         std::getline(in, messageText) && std::getline(in, caption) && std::getline(in, icon);) {
        messages.push_back({messageText, caption, static_cast<MessageIcon>(std::stoi(icon))});
    }
    return messages;
}

struct FileSystemCase {
    const char* name;
    // Prepares the folder and gives the path to save to.
    std::function<std::string(const TempFolder&)> prepare;
    ChildLimits limits;
    const char* message; // %1 stands for the path
};

void PrintTo(const FileSystemCase& c, std::ostream* out) { *out << c.name; }

class SaveBmpFileSystemTest : public ::testing::TestWithParam<FileSystemCase> {};

TEST_P(SaveBmpFileSystemTest, TellsWhyAndLeavesEverythingAsItWas) {
    const FileSystemCase& c = GetParam();
    TempFolder folder;
    fs::permissions(folder.Path(), fs::perms::owner_all | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read |
                                       fs::perms::others_exec);
    const std::string path = c.prepare(folder);
    const auto before = Snapshot(folder);
    const bool existedBefore = fs::exists(path);

    const std::vector<Message> messages = SaveInChild(path, c.limits);

    EXPECT_THAT(messages,
                ElementsAre(Message{WithPath(c.message, path), kTitle, MessageIcon::Stop}));
    EXPECT_EQ(Snapshot(folder), before);
    EXPECT_EQ(fs::exists(path), existedBefore);
}

const std::vector<std::uint8_t> kOldFile(2000, 0x5A);

INSTANTIATE_TEST_SUITE_P(
    Failures, SaveBmpFileSystemTest,
    ::testing::Values(
        FileSystemCase{"MissingFolder",
                       [](const TempFolder& folder) { return folder / "missing/code.bmp"; },
                       {},
                       "An error occurred while accessing %1: No such file or directory."},
        FileSystemCase{"PathIsAFolder",
                       [](const TempFolder& folder) {
                           fs::create_directory(folder / "code.bmp");
                           return folder / "code.bmp";
                       },
                       {},
                       "An error occurred while accessing %1: Is a directory."},
        // sysfs takes no new files, not even from root.
        FileSystemCase{"ReadOnlyFileSystem",
                       [](const TempFolder&) { return std::string("/sys/orvane-save.bmp"); },
                       {},
                       "Access to %1 was denied."},
        FileSystemCase{"FolderNotWritable",
                       [](const TempFolder& folder) {
                           fs::create_directory(folder / "locked");
                           fs::permissions(folder / "locked",
                                           fs::perms::owner_read | fs::perms::owner_exec |
                                               fs::perms::others_read | fs::perms::others_exec);
                           return folder / "locked/code.bmp";
                       },
                       {.unprivileged = true},
                       "Access to %1 was denied."},
        FileSystemCase{"ReadOnlyFile",
                       [](const TempFolder& folder) {
                           fs::create_directory(folder / "open");
                           fs::permissions(folder / "open", fs::perms::all);
                           WriteBytes(folder / "open/code.bmp", kOldFile);
                           fs::permissions(folder / "open/code.bmp",
                                           fs::perms::owner_read | fs::perms::others_read);
                           return folder / "open/code.bmp";
                       },
                       {.unprivileged = true},
                       "Access to %1 was denied."},
        FileSystemCase{"ShortWrite",
                       [](const TempFolder& folder) {
                           WriteBytes(folder / "code.bmp", kOldFile);
                           return folder / "code.bmp";
                       },
                       {.fileSizeLimit = 500},
                       "Disk full while accessing %1."}),
    [](const auto& info) { return std::string(info.param.name); });

// A store that fails with a given system error at a given point: on opening, after the
// first block was written, or when putting the finished file in place.
class FailingStore final : public FileStore {
public:
    enum class Stage { Open, Write, Commit };

    FailingStore(Stage stage, int error) : m_stage(stage), m_error(error) {}

    void Store(const std::string& path, const std::function<void(OutputFile&)>& write) override {
        if (m_stage == Stage::Open) {
            throw FileError::FromErrno(m_error, path);
        }
        MemoryFile file;
        if (m_stage == Stage::Write) {
            file.FailBlock(1, FileError::FromErrno(m_error, path));
        }
        write(file);
        throw FileError::FromErrno(m_error, path);
    }

private:
    Stage m_stage;
    int m_error;
};

struct StoreCase {
    FailingStore::Stage stage;
    int error;
    const char* message;
};

void PrintTo(const StoreCase& c, std::ostream* os) { *os << c.message; }

class SaveBmpStoreErrorTest : public ::testing::TestWithParam<StoreCase> {};

TEST_P(SaveBmpStoreErrorTest, ReportsTheCauseWithTheStopIconAndTheTitle) {
    CallLog log;
    FakePanel panel(log);
    panel.Generate("1", false);
    RecordingPrompts prompts(log);
    const std::string path = "/media/usb/code.bmp";
    prompts.AnswerWith(path);
    FailingStore store(GetParam().stage, GetParam().error);

    SaveBmp(panel, prompts, store, kTitle);

    EXPECT_THAT(prompts.messages, ElementsAre(Message{WithPath(GetParam().message, path), kTitle,
                                                      MessageIcon::Stop}));
}

INSTANTIATE_TEST_SUITE_P(
    Causes, SaveBmpStoreErrorTest,
    ::testing::Values(
        StoreCase{FailingStore::Stage::Open, EACCES, "Access to %1 was denied."},
        StoreCase{FailingStore::Stage::Open, EROFS, "Access to %1 was denied."},
        StoreCase{FailingStore::Stage::Write, ENOSPC, "Disk full while accessing %1."},
        StoreCase{FailingStore::Stage::Write, 0, "Disk full while accessing %1."},
        StoreCase{FailingStore::Stage::Commit, EDQUOT, "Disk full while accessing %1."},
        StoreCase{FailingStore::Stage::Commit, EIO,
                  "An error occurred while accessing %1: Input/output error."}));

} // namespace
