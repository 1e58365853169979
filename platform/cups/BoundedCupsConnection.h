#pragma once

#include <cups/cups.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <span>
#include <string>
#include <thread>

// How long the printing system is given for each wait: to be connected to, and to answer
// each request, or to take each block of a job.
inline constexpr std::chrono::seconds kPrintSystemPatience{30};

// The patience: kPrintSystemPatience, or the whole number of seconds from 1 to 30 that the
// environment variable ORVANE_PRINT_TIMEOUT gives, for a shorter wait (the tests' servers
// that never answer).
std::chrono::milliseconds PrintSystemPatience();

// A connection of its own to the CUPS server that this session prints to (CUPS_SERVER,
// the client settings, else the local scheduler). Connecting, and each wait for the
// server (a Wait object's life), end within PrintSystemPatience: a server that takes the
// connection but never answers, or answers without end, makes the calls on it fail
// instead of hang.
class BoundedCupsConnection {
public:
    BoundedCupsConnection();
    ~BoundedCupsConnection();
    BoundedCupsConnection(const BoundedCupsConnection&) = delete;
    BoundedCupsConnection& operator=(const BoundedCupsConnection&) = delete;

    // A wait for the server, from its making to its end: if the patience passes first, the
    // connection is cut, and what libcups was doing on it fails. The patience holds for the
    // wait as a whole, however much or little the server sends meanwhile.
    class Wait {
    public:
        explicit Wait(BoundedCupsConnection& connection);
        ~Wait();
        Wait(const Wait&) = delete;
        Wait& operator=(const Wait&) = delete;

    private:
        BoundedCupsConnection& m_connection;
    };

    // Null when the server could not be reached; libcups' calls on it go inside a Wait.
    http_t* Http() const { return m_http; }

    // When the server could not be reached: "cannot reach the print server (SERVER):
    // reason"; empty otherwise.
    const std::string& Unreachable() const { return m_unreachable; }

    // Whether a wait was cut short: the server did not answer in time.
    bool TimedOut() const;

    // Whether the server answers a question (which printer is its default), whatever it
    // answers. False too when it could not be reached.
    bool ServerAnswers();

    // Hands the file to the queue as one print job with those options. The job's id, or 0
    // when the server refused it or did not answer in time.
    int PrintFile(const std::string& queue, const std::string& path, const std::string& title,
                  int numOptions, cups_option_t* options);

    // The destination that `name` names as lp takes it: "QUEUE" or "QUEUE/INSTANCE", or,
    // when it is empty, the user's default (LPDEST, PRINTER, the lpoptions files, else the
    // server's default printer), with the options that lpoptions gives it. Null when there
    // is none or the server did not answer. The caller frees it (cupsFreeDests).
    cups_dest_t* Destination(const std::string& name);

    // The attributes of the queue `queue` that printing on it needs: its name, resolution,
    // media, state and whether it takes jobs; null when there is no such printer or the
    // server did not answer. The caller deletes them.
    ipp_t* PrinterAttributes(const std::string& queue);

    // The answer to a request `operation` about the queue `queue` (and its job `job` when
    // that is above 0) for the attributes `wanted`; null when the server did not answer or
    // refused. The caller deletes it.
    ipp_t* Attributes(ipp_op_t operation, const std::string& queue, int job,
                      std::span<const char* const> wanted);

    // The text of the queue's PPD file; empty when it has none or it could not be had.
    std::string Ppd(const std::string& queue);

private:
    // libcups asks this each time a short wait has passed without an answer.
    static int KeepWaiting(http_t* http, void* connection);
    // Cuts the connection of a wait that outlasts the patience.
    void Watch();

    std::chrono::milliseconds m_patience;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::chrono::steady_clock::time_point m_deadline; // of the wait under way
    bool m_waiting = false;
    int m_socket = -1; // of the wait under way
    bool m_timedOut = false;
    bool m_closing = false;
    std::thread m_watchdog;
    http_t* m_http = nullptr; // null when the server could not be reached
    std::string m_unreachable;
};
