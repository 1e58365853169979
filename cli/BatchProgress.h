#pragma once

#include <chrono>
#include <cstdint>

class ListReader;

// Shows on a terminal how far a batch has come, on one line that each showing rewrites;
// silent when standard error is not a terminal, or when asked to be quiet (-q). Whatever else goes
// to standard error meanwhile starts on a line of its own.
class BatchProgress {
public:
    // `list` is null when the list's size is unknown (standard input); then no share of
    // it is shown.
    BatchProgress(const ListReader* list, std::uint64_t totalBytes, bool quiet);

    // Shows the count, at most ten times a second.
    void Update(int written);

    // Ends the progress line, if one is showing, before a message of the batch's own.
    void Interrupt();

    // Blanks the progress line out, before a step whose messages come from elsewhere (the
    // print module); the next Update shows it again.
    void Clear();

    // Shows the count once more and ends the line: where the batch stopped, or at its end.
    void Stop(int written);
    void Finish(int written);

private:
    void Show(int written, bool whole);

    bool m_enabled;
    const ListReader* m_list;
    std::uint64_t m_totalBytes;
    std::chrono::steady_clock::time_point m_lastShown{};
    int m_shownLength = 0; // of the progress line on the terminal, 0 when none is showing
};
