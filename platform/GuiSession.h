#pragma once

#include <array>
#include <memory>
#include <string>

class QGuiApplication;

// The Qt application that printing needs, for a program that has no window. It needs no
// display either: unless QT_QPA_PLATFORM names a platform, it runs offscreen, so that a
// display that is gone (a stale DISPLAY or WAYLAND_DISPLAY) cannot end the program. Qt is
// given none of the program's arguments, only its name.
class GuiSession {
public:
    explicit GuiSession(const char* programName);
    ~GuiSession();
    GuiSession(const GuiSession&) = delete;
    GuiSession& operator=(const GuiSession&) = delete;

private:
    // Qt keeps argc and argv for the application's life.
    std::string m_programName;
    int m_argc = 1;
    std::array<char*, 2> m_argv{};
    std::unique_ptr<QGuiApplication> m_application;
};
