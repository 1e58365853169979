#pragma once

#include <cups/cups.h>

#include <chrono>
#include <string>

// How long the printing system is given: asking it for the default printer, and handing
// it a finished job, each end within this time, answered or not.
inline constexpr std::chrono::seconds kPrintSystemPatience{30};

// A connection of its own to the CUPS server that this session prints to (CUPS_SERVER,
// the client settings, else the local scheduler). Connecting and every wait for the server
// on it end together within kPrintSystemPatience from its construction: a server that
// takes the connection but never answers makes the calls on it fail instead of hang.
class BoundedCupsConnection {
public:
    BoundedCupsConnection();
    ~BoundedCupsConnection();
    BoundedCupsConnection(const BoundedCupsConnection&) = delete;
    BoundedCupsConnection& operator=(const BoundedCupsConnection&) = delete;

    // Whether the server answers a question (which printer is its default), whatever it
    // answers. False too when it could not be reached.
    bool ServerAnswers();

    // Hands the file to the queue as one print job with those options. The job's id, or 0
    // when the server refused it or did not answer in time.
    int PrintFile(const std::string& queue, const std::string& path, const std::string& title,
                  int numOptions, cups_option_t* options);

private:
    // libcups asks this each time a short wait has passed without an answer.
    static int KeepWaiting(http_t* http, void* connection);

    std::chrono::steady_clock::time_point m_deadline;
    http_t* m_http = nullptr; // null when the server could not be reached
};
