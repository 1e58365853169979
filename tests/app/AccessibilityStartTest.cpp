// Whether a session bus is in reach, as libdbus would look for it, and the environment
// that the start of the accessibility bridge leaves behind.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/AccessibilityStart.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// A listening Unix socket at `path`, as a bus daemon makes it.
class Socket {
public:
    explicit Socket(const fs::path& path) : m_fd(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        if (m_fd < 0 ||
            ::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ADD_FAILURE() << "cannot make a socket at " << path;
        }
    }
    ~Socket() { ::close(m_fd); }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

private:
    int m_fd;
};

enum class AtUserBus { Nothing, Socket, File };
enum class AtDbusLaunch { Nothing, Program, File, Folder };

// Where libdbus looks, one case a row. PATH is always "bin:other"; the runtime folder is
// "run", or not named; what lies at run/bus and other/dbus-launch varies.
struct ReachCase {
    const char* name;
    const char* address; // DBUS_SESSION_BUS_ADDRESS
    bool runtimeFolder;  // XDG_RUNTIME_DIR names "run"
    AtUserBus bus;
    AtDbusLaunch launch;
    bool reachable;
};

void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.name; }

class SessionBusReach : public ::testing::TestWithParam<ReachCase> {};

TEST_P(SessionBusReach, AsLibdbusLooksForIt) {
    const ReachCase& c = GetParam();
    // libdbus runs its own dbus-launch first: where one is installed, a bus is always in
    // reach and the cases without one cannot be told apart.
    if (!c.reachable && ::access("/usr/bin/dbus-launch", X_OK) == 0) {
        GTEST_SKIP() << "/usr/bin/dbus-launch is installed here";
    }
    TempFolder folder;
    const fs::path run = folder.Path() / "run";
    const fs::path bin = folder.Path() / "bin";
    const fs::path other = folder.Path() / "other";
    for (const fs::path& made : {run, bin, other}) {
        fs::create_directory(made);
    }
    std::unique_ptr<Socket> bus;
    if (c.bus == AtUserBus::Socket) {
        bus = std::make_unique<Socket>(run / "bus");
    } else if (c.bus == AtUserBus::File) {
        std::ofstream(run / "bus") << "";
    }
    const fs::path launch = other / "dbus-launch";
    if (c.launch == AtDbusLaunch::Folder) {
        fs::create_directory(launch);
    } else if (c.launch != AtDbusLaunch::Nothing) {
        std::ofstream(launch) << "#!/bin/sh\n";
        fs::permissions(launch, c.launch == AtDbusLaunch::Program
                                    ? fs::perms::owner_all
                                    : fs::perms::owner_read | fs::perms::owner_write);
    }
    const SessionBusSearch search{c.address, c.runtimeFolder ? run : fs::path(),
                                  bin.string() + ":" + other.string()};
    EXPECT_EQ(SessionBusReachable(search), c.reachable);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SessionBusReach,
    ::testing::Values(
        // nothing to find: libdbus forks to look for dbus-launch and finds none
        ReachCase{"Nothing", "", true, AtUserBus::Nothing, AtDbusLaunch::Nothing, false},
        ReachCase{"NoRuntimeFolder", "", false, AtUserBus::Nothing, AtDbusLaunch::Nothing, false},
        // a bus is named, or lies where the user's bus lies
        ReachCase{"AddressNamed", "unix:path=/nowhere", true, AtUserBus::Nothing,
                  AtDbusLaunch::Nothing, true},
        ReachCase{"UserBus", "", true, AtUserBus::Socket, AtDbusLaunch::Nothing, true},
        ReachCase{"UserBusNotASocket", "", true, AtUserBus::File, AtDbusLaunch::Nothing, false},
        // dbus-launch would find or start one
        ReachCase{"DbusLaunchOnPath", "", true, AtUserBus::Nothing, AtDbusLaunch::Program, true},
        ReachCase{"DbusLaunchNotExecutable", "", true, AtUserBus::Nothing, AtDbusLaunch::File,
                  false},
        ReachCase{"DbusLaunchAFolder", "", true, AtUserBus::Nothing, AtDbusLaunch::Folder, false}),
    [](const ::testing::TestParamInfo<ReachCase>& info) { return std::string(info.param.name); });

// The bridge starts without a bus; the programs started later get the environment as it
// was, unset or empty.
TEST(StartAccessibility, LeavesTheSessionBusAddressAsItWas) {
    if (::access("/usr/bin/dbus-launch", X_OK) == 0) {
        GTEST_SKIP() << "/usr/bin/dbus-launch is installed here: a bus is always in reach";
    }
    TempFolder folder;
    const QByteArray emptyFolder(folder.Path().c_str()); // no dbus-launch, no bus
    const ScopedVariable path("PATH", emptyFolder);
    const ScopedVariable runtime("XDG_RUNTIME_DIR", emptyFolder);
    {
        const ScopedVariable address("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
        StartAccessibility();
        EXPECT_EQ(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr);
    }
    {
        const ScopedVariable address("DBUS_SESSION_BUS_ADDRESS", QByteArray(""));
        StartAccessibility();
        ASSERT_NE(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr);
        EXPECT_STREQ(std::getenv("DBUS_SESSION_BUS_ADDRESS"), "");
    }
}

} // namespace
