#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

#include "TempFolder.h"

struct xcb_connection_t;

// An X server of the test's own (Xvfb, on a display number it picks itself) with a real
// window manager (openbox) on it, for as long as the object lives; both are ended with it,
// or with the test should it end first.
// What they write goes into a temporary folder: the window manager's home and
// configuration folders, their logs.
class PrivateDisplay {
public:
    struct Rect {
        int x = 0, y = 0, width = 0, height = 0;
    };

    // The programs it needs that are not installed, "" when all are.
    static std::string Missing();

    // Starts the server on a screen of width x height pixels, then the window manager,
    // and returns once the window manager has taken charge of the screen. Throws where
    // either cannot start.
    PrivateDisplay(int width, int height);
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // The display's name for DISPLAY (":3").
    const std::string& Name() const { return m_name; }
    // A folder of the display's own, for files that clients would put elsewhere.
    const TempFolder& Folder() const { return m_folder; }

    // Returns once the window manager has done everything that was asked of it before
    // the call: it maps a window of its own and waits until that window is shown.
    void AwaitWindowManager();

    // The window around a client window that the window manager framed, in screen
    // pixels, as the X server has it.
    Rect FrameOf(std::uint32_t window);
    // The screen less what panels take (the window manager's _NET_WORKAREA).
    Rect WorkArea();

private:
    void Start(int width, int height);
    void Stop();
    void AwaitEvent(int type, std::uint32_t window);
    std::uint32_t Atom(const char* name);

    TempFolder m_folder;
    pid_t m_server = -1;
    pid_t m_windowManager = -1;
    std::string m_name;
    xcb_connection_t* m_connection = nullptr;
    std::uint32_t m_root = 0;
};
