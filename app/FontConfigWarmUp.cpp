#include "FontConfigWarmUp.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

FontConfigWarmUp::FontConfigWarmUp() {
    try {
        m_thread = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to spare: Qt reads the configuration itself when it needs it.
    }
}

void FontConfigWarmUp::Wait() {
    if (m_thread.joinable()) {
        m_thread.join();
    }
}
