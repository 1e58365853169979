#pragma once

#include <thread>

// Reads the system's font configuration on a thread of its own while the main thread
// starts Qt and connects to the display. Parsing fontconfig's XML files is the largest
// single part of the time to the first window, and Qt needs it only when the dialog lays
// out its first text; Qt then finds the configuration read.
class FontConfigWarmUp {
public:
    FontConfigWarmUp();
    ~FontConfigWarmUp() { Wait(); }
    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

    // Returns once the configuration is read, so that Qt does not read it a second time
    // on its own.
    void Wait();

private:
    std::thread m_thread;
};
