#include "BatchProgress.h"

#include <unistd.h>

#include <cstdio>

BatchProgress::BatchProgress(std::uint64_t listSize, bool quiet)
    : m_enabled(!quiet && isatty(STDERR_FILENO) == 1), m_listSize(listSize) {}

void BatchProgress::Update(int written, std::uint64_t listBytes) {
    if (!m_enabled) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now - m_lastShown < std::chrono::milliseconds(100)) {
        return;
    }
    m_lastShown = now;
    Show(written, listBytes);
}

void BatchProgress::Interrupt() {
    if (m_shownLength > 0) {
        std::fputc('\n', stderr);
        m_shownLength = 0;
    }
}

void BatchProgress::Stop(int written, std::uint64_t listBytes) {
    if (m_enabled) {
        Show(written, listBytes);
        Interrupt();
    }
}

void BatchProgress::Finish(int written) {
    if (m_enabled) {
        Show(written, m_listSize);
        Interrupt();
    }
}

void BatchProgress::Show(int written, std::uint64_t listBytes) {
    int length = 0;
    if (m_listSize > 0) {
        length = std::fprintf(stderr, "\rorvane-cli: %d barcodes written (%d%%)", written,
                              static_cast<int>(listBytes * 100 / m_listSize));
    } else {
        length = std::fprintf(stderr, "\rorvane-cli: %d barcodes written", written);
    }
    m_shownLength = length > 1 ? length - 1 : 0; // without the carriage return
}
