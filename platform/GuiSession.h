#pragma once

#include <memory>

class QGuiApplication;

// The Qt application that printing needs, for a program that has no window. Without a
// display (and no platform chosen through QT_QPA_PLATFORM) it runs offscreen.
class GuiSession {
public:
    // argc and argv must outlive the session, as Qt keeps them.
    GuiSession(int& argc, char** argv);
    ~GuiSession();
    GuiSession(const GuiSession&) = delete;
    GuiSession& operator=(const GuiSession&) = delete;

private:
    std::unique_ptr<QGuiApplication> m_application;
};
