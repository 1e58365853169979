/*
 * Talks to a CUPS server so that no wait outlasts a fixed patience. The constructor connects and
 * starts a watchdog thread; each request then runs inside a Wait, which sets a deadline for that
 * call. Two things end an overdue wait: Watch shuts the socket down, and KeepWaiting tells libcups
 * to stop retrying. The mutex guards the deadline, the socket number and the flags that both
 * threads use, while the connection handle itself is used on the calling thread alone. Without a
 * connection the request methods return their empty result at once.
 */
#include "BoundedCupsConnection.h"

#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/files/Descriptor.h"

namespace {

// libcups' waits are cut into slices this long, after each of which KeepWaiting decides,
// so that the deadline rather than libcups' own timeouts (a minute per read) ends them.
constexpr std::chrono::milliseconds kSlice{250};

// The server for a message: a socket's path, else host and port.
std::string ServerName() {
    // A local socket's path stands alone, as a port means nothing for it; a host gets its port,
    // such as "localhost:631".
    const std::string server = cupsServer();
    return server.starts_with('/') ? server : server + ":" + std::to_string(ippPort());
}

// Why a connection to the server failed where libcups only says that it did: a local
// socket is tried once more here, which takes no time, for the system's own reason.
std::string ConnectFailure(int error) {
    const std::string server = cupsServer();
    if (server.starts_with('/')) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Strictly less, so that at least one zero byte of the cleared address remains to end the
        // path.
        if (server.size() < sizeof address.sun_path) {
            server.copy(address.sun_path, server.size());
            const Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
            if (socket.Valid()) {
                const int connected = ::connect(
                    socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
                // If this second try succeeds, it has no reason to give, and the first error
                // stands.
                error = connected == 0 ? error : errno;
            }
        }
    }
    return error != 0 ? std::strerror(error) : "no answer";
}

// The URI of a queue of the server, for requests about it.
std::string PrinterUri(const std::string& queue) {
    std::array<char, HTTP_MAX_URI> uri{};
    // Encodes the queue's name where a URI needs it, so that a space becomes %20. The host is
    // "localhost" whichever server the connection goes to.
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri.data(), static_cast<int>(uri.size()), "ipp", nullptr,
                     "localhost", ippPort(), "/printers/%s", queue.c_str());
    return uri.data();
}

} // namespace

std::chrono::milliseconds PrintSystemPatience() {
    if (const char* text = std::getenv("ORVANE_PRINT_TIMEOUT"); text != nullptr) {
        const std::string_view value(text);
        int seconds = 0;
        const auto [end, error] =
            std::from_chars(value.data(), value.data() + value.size(), seconds);
        // The whole text must be a number within the range: "5" gives 5000 ms, while "5s", "0",
        // "31" and an empty value all fall back to the full 30 s.
        if (error == std::errc() && end == value.data() + value.size() && seconds >= 1 &&
            seconds <= kPrintSystemPatience.count()) {
            return std::chrono::seconds(seconds);
        }
    }
    return kPrintSystemPatience;
}

// Does not throw when the server cannot be reached: it leaves m_http null and the reason in
// m_unreachable. The patience is read once here, so a later change of the environment does not
// affect this connection.
BoundedCupsConnection::BoundedCupsConnection() : m_patience(PrintSystemPatience()) {
    // Created unconnected, so that the bound holds from the first byte, an encrypted
    // connection's handshake included.
    m_http =
        httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 0, nullptr);
    if (m_http == nullptr) {
        m_unreachable =
            "cannot reach the print server (" + ServerName() + "): " + cupsLastErrorString();
        return;
    }
    // The timeout is in seconds, so a slice is 0.25; after each one without data libcups calls
    // KeepWaiting with this object.
    httpSetTimeout(m_http, std::chrono::duration<double>(kSlice).count(), &KeepWaiting, this);
    m_watchdog = std::thread(&BoundedCupsConnection::Watch, this);
    // There is no socket yet, so the watchdog can only mark this wait as timed out; the limit
    // handed to httpReconnect2 and KeepWaiting are what end it.
    const Wait connecting(*this);
    if (httpReconnect2(m_http, static_cast<int>(m_patience.count()), nullptr) != 0) {
        // Read before httpClose, which frees the handle that holds the error.
        const int error = httpError(m_http);
        m_unreachable =
            "cannot reach the print server (" + ServerName() + "): " +
            (TimedOut() ? "no answer within " + std::to_string(m_patience.count() / 1000) + " s"
                        : ConnectFailure(error));
        // The Wait above is still alive here, but its destructor touches only the flags, not the
        // handle. The watchdog stays idle until the destructor joins it.
        httpClose(m_http);
        m_http = nullptr;
    }
}

BoundedCupsConnection::~BoundedCupsConnection() {
    // Not joinable when the constructor returned before starting the thread.
    if (m_watchdog.joinable()) {
        {
            // Set under the lock, so that Watch cannot check the flag, miss the notification and
            // then sleep for good.
            const std::lock_guard lock(m_mutex);
            m_closing = true;
        }
        m_changed.notify_one();
        // Joined before the connection closes: the watchdog could otherwise shut down a descriptor
        // number that had been closed and given to something else.
        m_watchdog.join();
    }
    httpClose(m_http);
}

// A connection has one deadline and one waiting flag, so waits must not overlap or nest: the end
// of an inner one would switch off the bound of the outer.
BoundedCupsConnection::Wait::Wait(BoundedCupsConnection& connection) : m_connection(connection) {
    {
        const std::lock_guard lock(m_connection.m_mutex);
        m_connection.m_deadline = std::chrono::steady_clock::now() + m_connection.m_patience;
        m_connection.m_waiting = true;
        // The socket as it is now, read on this thread: libcups may change it only here.
        m_connection.m_socket =
            m_connection.m_http != nullptr ? httpGetFd(m_connection.m_http) : -1;
    }
    // Wakes the watchdog from its untimed sleep to take up the new deadline.
    m_connection.m_changed.notify_one();
}

BoundedCupsConnection::Wait::~Wait() {
    {
        // Taking the lock means the watchdog is either done with the socket or will find nothing
        // to wait for; after this it leaves the socket alone.
        const std::lock_guard lock(m_connection.m_mutex);
        m_connection.m_waiting = false;
    }
    m_connection.m_changed.notify_one();
}

// Stays true once set: no later Wait clears it, so KeepWaiting also refuses to go on in every
// later wait on this connection.
bool BoundedCupsConnection::TimedOut() const {
    const std::lock_guard lock(m_mutex);
    return m_timedOut;
}

// Runs on the watchdog thread and holds the lock except while it sleeps: without limit when no
// wait is under way, else until the deadline.
void BoundedCupsConnection::Watch() {
    std::unique_lock lock(m_mutex);
    while (!m_closing) {
        if (!m_waiting) {
            // May wake for no reason; the loop then looks at the flags again.
            m_changed.wait(lock);
        } else if (m_changed.wait_until(lock, m_deadline) == std::cv_status::timeout && m_waiting &&
                   std::chrono::steady_clock::now() >= m_deadline) {
            // Whatever libcups reads or writes on it now fails at once.
            if (m_socket >= 0) {
                ::shutdown(m_socket, SHUT_RDWR);
            }
            m_timedOut = true;
            // Sends the loop back to the untimed sleep; otherwise the deadline, now past, would
            // make it spin.
            m_waiting = false;
        }
    }
}

// Returns 1 to let libcups wait another slice, 0 to make it give up. It goes on only if a full
// slice still fits: with 30 s of patience, yes at 29.7 s (29.95), no at 29.8 s (30.05).
int BoundedCupsConnection::KeepWaiting(http_t* /*http*/, void* connection) {
    const auto& self = *static_cast<const BoundedCupsConnection*>(connection);
    const std::lock_guard lock(self.m_mutex);
    return !self.m_timedOut && std::chrono::steady_clock::now() + kSlice <= self.m_deadline ? 1 : 0;
}

bool BoundedCupsConnection::ServerAnswers() {
    if (m_http == nullptr) {
        return false;
    }
    const Wait waiting(*this);
    // The answer's status is not looked at: a server that replies with an error, having no default
    // printer, has still answered. cupsDoRequest frees the request.
    ipp_t* response = cupsDoRequest(m_http, ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/");
    ippDelete(response);
    return response != nullptr;
}

int BoundedCupsConnection::PrintFile(const std::string& queue, const std::string& path,
                                     const std::string& title, int numOptions,
                                     cups_option_t* options) {
    if (m_http == nullptr) {
        return 0;
    }
    // One Print-Job request on this connection. cupsPrintFile2 would look the queue up
    // on libcups' shared connection first, where the wait has no bound.
    ipp_t* request = ippNewRequest(IPP_OP_PRINT_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 PrinterUri(queue).c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.c_str());
    // Each call adds only the options that belong to its group, so both are needed:
    // document-format goes with the operation, copies with the job. The operation group must come
    // first in the request.
    cupsEncodeOptions2(request, numOptions, options, IPP_TAG_OPERATION);
    cupsEncodeOptions2(request, numOptions, options, IPP_TAG_JOB);

    const std::string resource = "/printers/" + queue;
    // One wait covers both sending the whole file and getting the answer, as cupsDoFileRequest
    // does the two in one call.
    const Wait waiting(*this);
    ipp_t* response = cupsDoFileRequest(m_http, request, resource.c_str(), path.c_str());
    int job = 0;
    // Successful statuses lie below this one, among them the one for a job accepted with some
    // options ignored or substituted.
    if (response != nullptr && ippGetStatusCode(response) < IPP_STATUS_REDIRECTION_OTHER_SITE) {
        if (ipp_attribute_t* id = ippFindAttribute(response, "job-id", IPP_TAG_INTEGER)) {
            job = ippGetInteger(id, 0);
        }
    }
    ippDelete(response);
    return job;
}

cups_dest_t* BoundedCupsConnection::Destination(const std::string& name) {
    if (m_http == nullptr) {
        return nullptr;
    }
    // "office/draft" gives queue "office" and instance "draft". Without a slash the whole name is
    // the queue, and empty parts are passed as null, which asks for the default.
    const std::size_t slash = name.find('/');
    const std::string queue = name.substr(0, slash);
    const std::string instance = slash == std::string::npos ? "" : name.substr(slash + 1);
    const Wait waiting(*this);
    return cupsGetNamedDest(m_http, queue.empty() ? nullptr : queue.c_str(),
                            instance.empty() ? nullptr : instance.c_str());
}

ipp_t* BoundedCupsConnection::PrinterAttributes(const std::string& queue) {
    static const char* const kWanted[] = {"printer-name",
                                          "printer-resolution-default",
                                          "printer-resolution-supported",
                                          "media-default",
                                          "media-col-default",
                                          "media-ready",
                                          "media-col-ready",
                                          "media-supported",
                                          "media-size-supported",
                                          "media-left-margin-supported",
                                          "media-top-margin-supported",
                                          "media-right-margin-supported",
                                          "media-bottom-margin-supported",
                                          "printer-is-accepting-jobs",
                                          "printer-state",
                                          "printer-state-message",
                                          "printer-state-reasons"};
    // Job 0 leaves the job-id out of the request.
    return Attributes(IPP_OP_GET_PRINTER_ATTRIBUTES, queue, 0, kWanted);
}

ipp_t* BoundedCupsConnection::Attributes(ipp_op_t operation, const std::string& queue, int job,
                                         std::span<const char* const> wanted) {
    if (m_http == nullptr) {
        return nullptr;
    }
    // Built before the Wait, so that the patience is spent on the server alone. The printer's URI
    // goes before the job-id, the order IPP asks for.
    ipp_t* request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 PrinterUri(queue).c_str());
    if (job > 0) {
        ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
    }
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(wanted.size()), nullptr, wanted.data());
    const Wait waiting(*this);
    ipp_t* response = cupsDoRequest(m_http, request, "/");
    if (response != nullptr && ippGetStatusCode(response) >= IPP_STATUS_REDIRECTION_OTHER_SITE) {
        // A refusal carries a response too; it is freed here, so that callers own only answers
        // that succeeded.
        ippDelete(response);
        return nullptr;
    }
    return response;
}

std::string BoundedCupsConnection::Ppd(const std::string& queue) {
    if (m_http == nullptr) {
        return {};
    }
    // The scheduler serves each queue's PPD file at /printers/QUEUE.ppd.
    const Descriptor file(::memfd_create("ppd", MFD_CLOEXEC));
    if (!file.Valid()) {
        return {};
    }
    http_status_t status = HTTP_STATUS_ERROR;
    {
        // The wait ends with this block, so that the local reading below does not count against
        // the patience.
        const Wait waiting(*this);
        status = cupsGetFd(m_http, ("/printers/" + queue + ".ppd").c_str(), file.Get());
    }
    std::string text;
    if (status == HTTP_STATUS_OK) {
        char block[4096];
        // Reads from offset 0 by an explicit position, since the download left the descriptor's
        // own at the end. With full reads, 10000 bytes come as 4096, 4096 and 1808.
        for (off_t at = 0;;) {
            const ssize_t got = ReadSomeAt(file.Get(), block, sizeof block, at);
            if (got <= 0) {
                break;
            }
            text.append(block, static_cast<std::size_t>(got));
            at += got;
        }
    }
    return text;
}
