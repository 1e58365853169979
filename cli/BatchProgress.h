#pragma once

#include <chrono>
#include <cstdint>

// Shows on a terminal how far a batch has come, on one line that each showing rewrites;
// silent when standard error is not a terminal, or when asked to be quiet (-q). Whatever else goes
// to standard error meanwhile starts on a line of its own.
class BatchProgress {
public:
    // `listSize` is the list's size in bytes, 0 when it is unknown (standard input); then
    // no share of it is shown.
    BatchProgress(std::uint64_t listSize, bool quiet);

    // Shows the count, and the share of the list read up to the end of the line just
    // made (`listBytes`), at most ten times a second.
    void Update(int written, std::uint64_t listBytes);

    // Ends the progress line, if one is showing, before a message of the batch's own.
    void Interrupt();

    // Shows the count once more and ends the line: where the batch stopped (at the line
    // that ends `listBytes` into the list), or at its end.
    void Stop(int written, std::uint64_t listBytes);
    void Finish(int written);

private:
    void Show(int written, std::uint64_t listBytes);

    bool m_enabled;
    std::uint64_t m_listSize;
    std::chrono::steady_clock::time_point m_lastShown{};
    int m_shownLength = 0; // of the progress line on the terminal, 0 when none is showing
};
