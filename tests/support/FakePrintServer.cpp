#include "FakePrintServer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace {

using namespace std::chrono_literals;

// Reads into `buffer` until it holds `needed` bytes or more; false when the connection
// ended or the server is stopping.
bool ReadAtLeast(int connection, std::string& buffer, std::size_t needed,
                 const std::atomic<bool>& stopping) {
    while (buffer.size() < needed) {
        pollfd ready{connection, POLLIN, 0};
        if (stopping || ::poll(&ready, 1, 100) < 0) {
            return false;
        }
        if ((ready.revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
            continue;
        }
        char block[4096];
        const ssize_t got = ::recv(connection, block, sizeof block, 0);
        if (got <= 0) {
            return false;
        }
        buffer.append(block, static_cast<std::size_t>(got));
    }
    return true;
}

// Reads up to and including "\r\n\r\n"; the header block, or none.
std::optional<std::string> ReadHead(int connection, std::string& buffer,
                                    const std::atomic<bool>& stopping) {
    for (;;) {
        if (const std::size_t end = buffer.find("\r\n\r\n"); end != std::string::npos) {
            std::string head = buffer.substr(0, end + 4);
            buffer.erase(0, end + 4);
            return head;
        }
        if (!ReadAtLeast(connection, buffer, buffer.size() + 1, stopping)) {
            return std::nullopt;
        }
    }
}

std::string Header(const std::string& head, const std::string& name) {
    std::string lower = head;
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    std::string key = "\r\n" + name + ":";
    for (char& c : key) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const std::size_t at = lower.find(key);
    if (at == std::string::npos) {
        return {};
    }
    const std::size_t start = head.find_first_not_of(' ', at + key.size());
    return head.substr(start, head.find("\r\n", start) - start);
}

// Reads a request's body: Content-Length bytes, or chunks to the last one.
std::optional<std::string> ReadBody(int connection, const std::string& head, std::string& buffer,
                                    const std::atomic<bool>& stopping) {
    if (Header(head, "Transfer-Encoding") == "chunked") {
        std::string body;
        for (;;) {
            std::size_t line = 0;
            while ((line = buffer.find("\r\n")) == std::string::npos) {
                if (!ReadAtLeast(connection, buffer, buffer.size() + 1, stopping)) {
                    return std::nullopt;
                }
            }
            const std::size_t size = std::stoul(buffer.substr(0, line), nullptr, 16);
            if (!ReadAtLeast(connection, buffer, line + 2 + size + 2, stopping)) {
                return std::nullopt;
            }
            body += buffer.substr(line + 2, size);
            buffer.erase(0, line + 2 + size + 2);
            if (size == 0) {
                return body;
            }
        }
    }
    const std::string length = Header(head, "Content-Length");
    const std::size_t size = length.empty() ? 0 : std::stoul(length);
    if (!ReadAtLeast(connection, buffer, size, stopping)) {
        return std::nullopt;
    }
    std::string body = buffer.substr(0, size);
    buffer.erase(0, size);
    return body;
}

bool SendAll(int connection, const std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t sent =
            ::send(connection, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (sent <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(sent);
    }
    return true;
}

ssize_t AppendIpp(void* target, ipp_uchar_t* data, size_t size) {
    static_cast<std::string*>(target)->append(reinterpret_cast<const char*>(data), size);
    return static_cast<ssize_t>(size);
}

// A request read from its bytes: its attributes, and the document that follows them.
struct Request {
    std::vector<std::string> jobAttributes; // "name=value"
    std::string document;
};

Request ReadRequest(const std::string& body) {
    struct Cursor {
        const std::string& bytes;
        std::size_t at = 0;
    } cursor{body};
    const auto read = [](void* data, ipp_uchar_t* buffer, size_t size) -> ssize_t {
        auto& from = *static_cast<Cursor*>(data);
        const std::size_t count = std::min(size, from.bytes.size() - from.at);
        std::memcpy(buffer, from.bytes.data() + from.at, count);
        from.at += count;
        return static_cast<ssize_t>(count);
    };
    Request request;
    ipp_t* ipp = ippNew();
    if (ippReadIO(&cursor, read, 1, nullptr, ipp) == IPP_STATE_DATA) {
        for (ipp_attribute_t* a = ippFirstAttribute(ipp); a != nullptr; a = ippNextAttribute(ipp)) {
            if (ippGetGroupTag(a) == IPP_TAG_JOB && ippGetName(a) != nullptr) {
                char value[1024];
                ippAttributeString(a, value, sizeof value);
                request.jobAttributes.push_back(std::string(ippGetName(a)) + "=" + value);
            }
        }
        request.document = body.substr(cursor.at);
    }
    ippDelete(ipp);
    return request;
}

// The IPP answer to a request of operation `operation`, numbered `id`.
std::string Answer(ipp_op_t operation, int id, const FakePrintServer::Answers& answers) {
    ipp_t* answer = ippNew();
    ippSetVersion(answer, 2, 0);
    ippSetRequestId(answer, id);
    ippAddString(answer, IPP_TAG_OPERATION, IPP_TAG_CHARSET, "attributes-charset", nullptr,
                 "utf-8");
    ippAddString(answer, IPP_TAG_OPERATION, IPP_TAG_LANGUAGE, "attributes-natural-language",
                 nullptr, "en");
    switch (operation) {
    case IPP_OP_CUPS_GET_DEFAULT:
    case IPP_OP_GET_PRINTER_ATTRIBUTES: {
        ippSetStatusCode(answer, IPP_STATUS_OK);
        ippAddString(answer, IPP_TAG_PRINTER, IPP_TAG_NAME, "printer-name", nullptr, "Zebra");
        ippAddString(answer, IPP_TAG_PRINTER, IPP_TAG_URI, "printer-uri-supported", nullptr,
                     "ipp://localhost/printers/Zebra");
        ippAddInteger(answer, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
        ippAddBoolean(answer, IPP_TAG_PRINTER, "printer-is-accepting-jobs", 1);
        ippAddResolution(answer, IPP_TAG_PRINTER, "printer-resolution-default", answers.units,
                         answers.resolution, answers.resolution);
        ippAddResolution(answer, IPP_TAG_PRINTER, "printer-resolution-supported", answers.units,
                         answers.resolution, answers.resolution);
        ippAddString(answer, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "media-default", nullptr,
                     "custom_50x25mm_50x25mm");
        ippAddString(answer, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "media-supported", nullptr,
                     "custom_50x25mm_50x25mm");
        ipp_t* size = ippNew();
        ippAddInteger(size, IPP_TAG_ZERO, IPP_TAG_INTEGER, "x-dimension", 5000);
        ippAddInteger(size, IPP_TAG_ZERO, IPP_TAG_INTEGER, "y-dimension", 2500);
        ipp_t* media = ippNew();
        ippAddCollection(media, IPP_TAG_ZERO, "media-size", size);
        for (const char* margin : {"media-bottom-margin", "media-left-margin", "media-right-margin",
                                   "media-top-margin"}) {
            ippAddInteger(media, IPP_TAG_ZERO, IPP_TAG_INTEGER, margin, 0);
        }
        ippAddCollection(answer, IPP_TAG_PRINTER, "media-col-default", media);
        ippDelete(size);
        ippDelete(media);
        ippAddString(answer, IPP_TAG_PRINTER, IPP_TAG_MIMETYPE, "document-format-supported",
                     nullptr, "application/pdf");
        break;
    }
    case IPP_OP_CREATE_JOB:
        ippSetStatusCode(answer, IPP_STATUS_OK);
        ippAddInteger(answer, IPP_TAG_JOB, IPP_TAG_INTEGER, "job-id", 1);
        ippAddString(answer, IPP_TAG_JOB, IPP_TAG_URI, "job-uri", nullptr,
                     "ipp://localhost/jobs/1");
        ippAddInteger(answer, IPP_TAG_JOB, IPP_TAG_ENUM, "job-state", IPP_JSTATE_PENDING);
        break;
    case IPP_OP_GET_JOB_ATTRIBUTES:
        ippSetStatusCode(answer, IPP_STATUS_OK);
        ippAddInteger(answer, IPP_TAG_JOB, IPP_TAG_ENUM, "job-state", answers.jobState);
        ippAddString(answer, IPP_TAG_JOB, IPP_TAG_KEYWORD, "job-state-reasons", nullptr,
                     answers.jobState == IPP_JSTATE_COMPLETED ? "job-completed-successfully"
                                                              : "none");
        if (!answers.jobMessage.empty()) {
            ippAddString(answer, IPP_TAG_JOB, IPP_TAG_TEXT, "job-printer-state-message", nullptr,
                         answers.jobMessage.c_str());
        }
        break;
    case IPP_OP_SEND_DOCUMENT:
    case IPP_OP_CANCEL_JOB:
        ippSetStatusCode(answer, IPP_STATUS_OK);
        break;
    default:
        ippSetStatusCode(answer, IPP_STATUS_ERROR_OPERATION_NOT_SUPPORTED);
        break;
    }
    std::string bytes;
    ippSetState(answer, IPP_STATE_IDLE);
    ippWriteIO(&bytes, &AppendIpp, 1, nullptr, answer);
    ippDelete(answer);
    return bytes;
}

} // namespace

FakePrintServer::FakePrintServer(std::string socketPath, Misbehaviour misbehaviour, ipp_op_t at,
                                 Answers answers)
    : m_path(std::move(socketPath)), m_misbehaviour(misbehaviour), m_at(at),
      m_answers(std::move(answers)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, m_path.c_str(), sizeof address.sun_path - 1);
    m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listener < 0 ||
        ::bind(m_listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listener, 16) != 0 || ::pipe2(m_stop, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot listen on " + m_path + ": " + std::strerror(errno));
    }
    if (m_misbehaviour != Misbehaviour::Silent) {
        m_thread = std::thread(&FakePrintServer::Serve, this);
    }
}

FakePrintServer::~FakePrintServer() {
    m_stopping = true;
    ::close(m_stop[1]);
    if (m_thread.joinable()) {
        m_thread.join();
    }
    ::close(m_stop[0]);
    ::close(m_listener);
}

std::vector<ipp_op_t> FakePrintServer::Operations() const {
    const std::lock_guard lock(m_mutex);
    return m_operations;
}

std::vector<std::string> FakePrintServer::JobOptions() const {
    const std::lock_guard lock(m_mutex);
    return m_jobOptions;
}

std::string FakePrintServer::Document() const {
    const std::lock_guard lock(m_mutex);
    return m_document;
}

void FakePrintServer::Serve() {
    while (!m_stopping) {
        pollfd ready[2] = {{m_listener, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
        if (::poll(ready, 2, -1) < 0 || (ready[1].revents & (POLLIN | POLLHUP)) != 0) {
            return;
        }
        const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0) {
            ServeConnection(connection);
            ::close(connection);
        }
    }
}

void FakePrintServer::ServeConnection(int connection) {
    std::string buffer;
    for (;;) {
        const std::optional<std::string> head = ReadHead(connection, buffer, m_stopping);
        if (!head) {
            return;
        }
        if (Header(*head, "Expect") == "100-continue" &&
            !SendAll(connection, "HTTP/1.1 100 Continue\r\n\r\n")) {
            return;
        }
        const std::optional<std::string> body = ReadBody(connection, *head, buffer, m_stopping);
        if (!body) {
            return;
        }
        if (!head->starts_with("POST") || body->size() < 8) {
            if (!SendAll(connection, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n")) {
                return;
            }
            continue;
        }
        const auto operation = static_cast<ipp_op_t>(static_cast<unsigned char>((*body)[2]) << 8 |
                                                     static_cast<unsigned char>((*body)[3]));
        const int id = static_cast<unsigned char>((*body)[4]) << 24 |
                       static_cast<unsigned char>((*body)[5]) << 16 |
                       static_cast<unsigned char>((*body)[6]) << 8 |
                       static_cast<unsigned char>((*body)[7]);
        {
            const std::lock_guard lock(m_mutex);
            m_operations.push_back(operation);
            if (operation == IPP_OP_CREATE_JOB) {
                m_jobOptions = ReadRequest(*body).jobAttributes;
            } else if (operation == IPP_OP_SEND_DOCUMENT) {
                m_document = ReadRequest(*body).document;
            }
        }
        if (m_misbehaviour == Misbehaviour::EndlessBody && operation == m_at) {
            // A body that trickles on for as long as anyone reads it.
            if (!SendAll(connection, "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\n"
                                     "Transfer-Encoding: chunked\r\n\r\n")) {
                return;
            }
            while (!m_stopping && SendAll(connection, "1\r\n\x01\r\n")) {
                std::this_thread::sleep_for(50ms);
            }
            return;
        }
        const std::string answer = Answer(operation, id, m_answers);
        if (!SendAll(connection, "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\n"
                                 "Content-Length: " +
                                     std::to_string(answer.size()) + "\r\n\r\n" + answer)) {
            return;
        }
    }
}
