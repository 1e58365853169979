#include "BoundedCupsConnection.h"

#include <sys/socket.h>

#include <array>

namespace {

// libcups' waits are cut into slices this long, after each of which KeepWaiting decides,
// so that the deadline rather than libcups' own timeouts (a minute per read) ends them.
constexpr std::chrono::milliseconds kSlice{250};

} // namespace

BoundedCupsConnection::BoundedCupsConnection()
    : m_deadline(std::chrono::steady_clock::now() + kPrintSystemPatience) {
    // Created unconnected, so that the bound holds from the first byte, an encrypted
    // connection's handshake included.
    m_http =
        httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 0, nullptr);
    if (m_http == nullptr) {
        return;
    }
    httpSetTimeout(m_http, std::chrono::duration<double>(kSlice).count(), &KeepWaiting, this);
    const auto connectMsec = std::chrono::milliseconds(kPrintSystemPatience).count();
    if (httpReconnect2(m_http, static_cast<int>(connectMsec), nullptr) != 0) {
        httpClose(m_http);
        m_http = nullptr;
    }
}

BoundedCupsConnection::~BoundedCupsConnection() { httpClose(m_http); }

int BoundedCupsConnection::KeepWaiting(http_t* /*http*/, void* connection) {
    const auto& self = *static_cast<const BoundedCupsConnection*>(connection);
    return std::chrono::steady_clock::now() + kSlice <= self.m_deadline ? 1 : 0;
}

bool BoundedCupsConnection::ServerAnswers() {
    if (m_http == nullptr) {
        return false;
    }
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
    std::array<char, HTTP_MAX_URI> uri{};
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri.data(), static_cast<int>(uri.size()), "ipp", nullptr,
                     "localhost", ippPort(), "/printers/%s", queue.c_str());
    ipp_t* request = ippNewRequest(IPP_OP_PRINT_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.data());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.c_str());
    cupsEncodeOptions2(request, numOptions, options, IPP_TAG_OPERATION);
    cupsEncodeOptions2(request, numOptions, options, IPP_TAG_JOB);

    const std::string resource = "/printers/" + queue;
    ipp_t* response = cupsDoFileRequest(m_http, request, resource.c_str(), path.c_str());
    int job = 0;
    if (response != nullptr && ippGetStatusCode(response) < IPP_STATUS_REDIRECTION_OTHER_SITE) {
        if (ipp_attribute_t* id = ippFindAttribute(response, "job-id", IPP_TAG_INTEGER)) {
            job = ippGetInteger(id, 0);
        }
    }
    ippDelete(response);
    return job;
}
