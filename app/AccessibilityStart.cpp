#include "AccessibilityStart.h"

#include <unistd.h>

#include <QAccessible>
#include <QByteArray>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// The dbus-launch that libdbus runs first, from the folder it was built for, before it
// looks through PATH.
constexpr const char* kDbusLaunch = "/usr/bin/dbus-launch";

// PATH when it is not set, as execvp takes it.
constexpr std::string_view kDefaultPath = "/bin:/usr/bin";

bool IsProgram(const fs::path& file) {
    std::error_code ec;
    return fs::is_regular_file(file, ec) && ::access(file.c_str(), X_OK) == 0;
}

bool FoundInPath(std::string_view path, const char* program) {
    for (std::size_t start = 0;;) {
        const std::size_t colon = path.find(':', start);
        const std::string_view folder = path.substr(start, colon - start);
        // An empty entry is the current folder.
        if (IsProgram(fs::path(folder.empty() ? "." : folder) / program)) {
            return true;
        }
        if (colon == std::string_view::npos) {
            return false;
        }
        start = colon + 1;
    }
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

} // namespace

bool SessionBusReachable(const SessionBusSearch& search) {
    std::error_code ec;
    return !search.address.empty() ||
           (!search.runtimeFolder.empty() && fs::is_socket(search.runtimeFolder / "bus", ec)) ||
           IsProgram(kDbusLaunch) ||
           FoundInPath(search.pathSet ? search.path : kDefaultPath, "dbus-launch");
}

void StartAccessibility() {
    const SessionBusSearch search{Environment("DBUS_SESSION_BUS_ADDRESS"),
                                  Environment("XDG_RUNTIME_DIR"), Environment("PATH"),
                                  std::getenv("PATH") != nullptr};
    if (SessionBusReachable(search)) {
        return; // the bridge starts with the first widget and asks the bus
    }
    const bool wasSet = qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray was = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    QAccessible::isActive(); // starts the bridge, which finds no session bus
    // The programs the dialog starts (the help browser) get the environment as it was.
    if (wasSet) {
        qputenv("DBUS_SESSION_BUS_ADDRESS", was);
    } else {
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
}
