#include "BatchProgress.h"

#include <unistd.h>

#include <cstdio>

#include "ListReader.h"

BatchProgress::BatchProgress(const ListReader* list, std::uint64_t totalBytes, bool quiet)
    : m_enabled(!quiet && isatty(STDERR_FILENO) == 1), m_list(totalBytes > 0 ? list : nullptr),
      m_totalBytes(totalBytes) {}

void BatchProgress::Update(int written) {
    if (!m_enabled) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now - m_lastShown < std::chrono::milliseconds(100)) {
        return;
    }
    m_lastShown = now;
    Show(written, false);
}

void BatchProgress::Interrupt() {
    if (m_shownLength > 0) {
        std::fputc('\n', stderr);
        m_shownLength = 0;
    }
}

void BatchProgress::Clear() {
    if (m_shownLength > 0) {
        std::fprintf(stderr, "\r%*s\r", m_shownLength, "");
        m_shownLength = 0;
        m_lastShown = {};
    }
}

void BatchProgress::Stop(int written) {
    if (m_enabled) {
        Show(written, false);
        Interrupt();
    }
}

void BatchProgress::Finish(int written) {
    if (m_enabled) {
        Show(written, true);
        Interrupt();
    }
}

void BatchProgress::Show(int written, bool whole) {
    int length = 0;
    if (m_list != nullptr) {
        const std::uint64_t read = whole ? m_totalBytes : m_list->BytesRead();
        length = std::fprintf(stderr, "\rorvane-cli: %d barcodes written (%d%%)", written,
                              static_cast<int>(read * 100 / m_totalBytes));
    } else {
        length = std::fprintf(stderr, "\rorvane-cli: %d barcodes written", written);
    }
    m_shownLength = length > 1 ? length - 1 : 0; // without the carriage return
}
