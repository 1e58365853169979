#pragma once

#include <filesystem>
#include <string>

// Where libdbus looks for the session bus of this process, from its environment.
struct SessionBusSearch {
    std::string address;                 // DBUS_SESSION_BUS_ADDRESS
    std::filesystem::path runtimeFolder; // XDG_RUNTIME_DIR, where the user's bus is "bus"
    std::string path;                    // PATH, where dbus-launch is looked for
    bool pathSet = true;                 // false: PATH is not set
};

// Whether libdbus may reach a session bus: one is named, the user's bus socket exists, or
// there is a dbus-launch for libdbus to run, which finds or starts one ("autolaunch").
bool SessionBusReachable(const SessionBusSearch& search);

// Starts Qt's accessibility bridge (AT-SPI), which asks the session bus whether a screen
// reader or another assistive technology listens. Qt starts it with the first widget;
// when no session bus is in reach, libdbus still forks the whole process to look for
// dbus-launch, only to find none, and the bridge stays off. Then the bridge starts here
// instead, with the session bus named as disabled for that moment, which ends the same
// way without the fork; the environment is as it was afterwards. Where a bus is in reach,
// nothing changes. Needs the QGuiApplication.
void StartAccessibility();
