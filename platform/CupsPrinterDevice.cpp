#include "CupsPrinterDevice.h"

#include <cmath>
#include <sstream>
#include <utility>

#include "BoundedCupsConnection.h"
#include "SpoolFile.h"
#include "output/images/Units.h"
#include "output/labels/LabelLength.h"

namespace {

// An IPP collection member's integer; `fallback` when missing.
int MemberInteger(ipp_t* collection, const char* name, int fallback) {
    ipp_attribute_t* member = ippFindAttribute(collection, name, IPP_TAG_INTEGER);
    return member != nullptr ? ippGetInteger(member, 0) : fallback;
}

// The resolution across of IPP's printer-resolution-default, in dots per inch; 0 when
// the printer does not say.
int IppResolution(ipp_t* attributes) {
    ipp_attribute_t* resolution =
        ippFindAttribute(attributes, "printer-resolution-default", IPP_TAG_RESOLUTION);
    if (resolution == nullptr) {
        return 0;
    }
    ipp_res_t units = IPP_RES_PER_INCH;
    int down = 0;
    const int across = ippGetResolution(resolution, 0, &down, &units);
    return units == IPP_RES_PER_CM ? static_cast<int>(std::lround(across * kMmPerInch / 10))
                                   : across;
}

// The resolution across of a PPD's "*DefaultResolution: 203dpi" (or "300x600dpi"); 0
// when it has none.
int PpdResolution(const std::string& ppd) {
    std::istringstream lines(ppd);
    for (std::string line; std::getline(lines, line);) {
        constexpr std::string_view kKey = "*DefaultResolution:";
        if (line.starts_with(kKey)) {
            std::istringstream value(line.substr(kKey.size()));
            int dpi = 0;
            if (value >> dpi && dpi > 0) {
                return dpi;
            }
        }
    }
    return 0;
}

// The media option for a page of that size: its PWG name where it is a standard size,
// else a size of its own.
std::string MediaFor(double widthMm, double heightMm) {
    const pwg_media_t* standard = pwgMediaForSize(static_cast<int>(std::lround(widthMm * 100)),
                                                  static_cast<int>(std::lround(heightMm * 100)));
    if (standard != nullptr && standard->pwg != nullptr &&
        std::string_view(standard->pwg).rfind("custom_", 0) != 0) {
        return standard->pwg;
    }
    return "Custom." + FormatMm(widthMm) + "x" + FormatMm(heightMm) + "mm";
}

} // namespace

CupsPrinterDevice::CupsPrinterDevice(std::string queue, std::optional<Page> page)
    : m_queue(std::move(queue)), m_page(page) {}

CupsPrinterDevice::~CupsPrinterDevice() = default;

bool CupsPrinterDevice::QueryDefaultPrinter() {
    if (m_found) {
        return *m_found;
    }
    m_found = false;
    m_connection = std::make_unique<BoundedCupsConnection>();
    ipp_t* attributes = m_connection->PrinterAttributes(m_queue);
    if (attributes == nullptr) {
        return false;
    }
    if (ipp_attribute_t* name = ippFindAttribute(attributes, "printer-name", IPP_TAG_NAME)) {
        m_queue = ippGetString(name, 0, nullptr);
    }

    m_dpi = IppResolution(attributes);
    if (m_dpi <= 0) {
        m_dpi = PpdResolution(m_connection->Ppd(m_queue));
    }
    if (m_dpi <= 0) {
        m_dpi = kAssumedDpi;
        m_note = "the printer " + m_queue + " does not say its resolution: printing for " +
                 std::to_string(kAssumedDpi) + " dpi";
    }

    if (m_page) {
        m_dotPage = {m_page->widthMm, m_page->heightMm, 0, 0};
        m_printableWidthDots = static_cast<long>(std::floor(MmToDots(m_page->widthMm, m_dpi)));
        m_printableHeightDots = static_cast<long>(std::floor(MmToDots(m_page->heightMm, m_dpi)));
        m_media = MediaFor(m_page->widthMm, m_page->heightMm);
        m_pageSize = "Custom." + FormatMm(m_page->widthMm * kPointsPerMm, 3) + "x" +
                     FormatMm(PdfDotPrinter::PageHeightPoints(m_page->heightMm), 0);
    } else {
        // The default page and its margins, in hundredths of a millimetre.
        ipp_attribute_t* media =
            ippFindAttribute(attributes, "media-col-default", IPP_TAG_BEGIN_COLLECTION);
        ipp_t* col = media != nullptr ? ippGetCollection(media, 0) : nullptr;
        ipp_attribute_t* size = col != nullptr
                                    ? ippFindAttribute(col, "media-size", IPP_TAG_BEGIN_COLLECTION)
                                    : nullptr;
        ipp_t* dimensions = size != nullptr ? ippGetCollection(size, 0) : nullptr;
        // A4 where the printer names no page at all.
        const double width = MemberInteger(dimensions, "x-dimension", 21000) / 100.0;
        const double height = MemberInteger(dimensions, "y-dimension", 29700) / 100.0;
        const auto marginDots = [&](const char* name) {
            return static_cast<long>(
                std::ceil(MmToDots(MemberInteger(col, name, 0) / 100.0, m_dpi) - 1e-9));
        };
        m_dotPage = {width, height, marginDots("media-left-margin"),
                     marginDots("media-top-margin")};
        m_printableWidthDots = static_cast<long>(std::floor(MmToDots(width, m_dpi))) -
                               m_dotPage.originX - marginDots("media-right-margin");
        m_printableHeightDots = static_cast<long>(std::floor(MmToDots(height, m_dpi))) -
                                m_dotPage.originY - marginDots("media-bottom-margin");
        ipp_attribute_t* keyword = ippFindAttribute(attributes, "media-default", IPP_TAG_ZERO);
        m_media = keyword != nullptr ? ippGetString(keyword, 0, nullptr) : "";
        if (m_media.empty()) {
            m_media = MediaFor(width, height);
        }
    }
    ippDelete(attributes);
    m_found = true;
    return true;
}

int CupsPrinterDevice::StartDoc(const std::string& jobName) {
    m_failure = nullptr;
    try {
        m_spool = std::make_unique<SpoolFile>();
    } catch (...) {
        m_failure = std::current_exception();
        return -1;
    }
    m_jobName = jobName;
    m_pages = std::make_unique<PdfDotPrinter>(*m_spool, m_dotPage, m_dpi);
    return m_pages->StartDoc(jobName);
}

int CupsPrinterDevice::StartPage() { return m_pages->StartPage(); }

bool CupsPrinterDevice::StretchImage(std::int32_t x, std::int32_t y, std::int32_t width,
                                     std::int32_t height, const MonoImageInfo& info,
                                     const std::uint8_t* bits) {
    return m_pages->StretchImage(x, y, width, height, info, bits);
}

bool CupsPrinterDevice::EndPage() { return m_pages->EndPage(); }

bool CupsPrinterDevice::EndDoc() {
    const bool made = m_pages->EndDoc();
    const bool handed = made && Submit();
    m_pages.reset();
    m_spool.reset();
    return handed;
}

void CupsPrinterDevice::AbortDoc() {
    if (m_pages) {
        m_pages->AbortDoc();
    }
    m_pages.reset();
    m_spool.reset();
}

std::exception_ptr CupsPrinterDevice::Failure() const {
    if (m_failure) {
        return m_failure;
    }
    return m_pages ? m_pages->Failure() : nullptr;
}

bool CupsPrinterDevice::Submit() {
    http_t* http = m_connection->Http();
    if (http == nullptr) {
        return false;
    }
    cups_dest_t* dest = nullptr;
    cups_dinfo_t* info = nullptr;
    {
        const BoundedCupsConnection::Wait waiting(*m_connection);
        dest = cupsGetNamedDest(http, m_queue.c_str(), nullptr);
        info = dest != nullptr ? cupsCopyDestInfo(http, dest) : nullptr;
    }
    if (info == nullptr) {
        cupsFreeDests(dest != nullptr ? 1 : 0, dest);
        return false;
    }
    // The page as it was drawn: its size, and the resolution of its dots, with no
    // scaling to fit another page. Queues with a PPD driver take the size from PageSize
    // (the media option would centre the page on the nearest stock size) and the
    // resolution from Resolution; the others from media and printer-resolution.
    cups_option_t* options = nullptr;
    int count = cupsAddOption("media", m_media.c_str(), 0, &options);
    if (!m_pageSize.empty()) {
        count = cupsAddOption("PageSize", m_pageSize.c_str(), count, &options);
    }
    const std::string resolution = std::to_string(m_dpi) + "dpi";
    count = cupsAddOption("printer-resolution", resolution.c_str(), count, &options);
    count = cupsAddOption("Resolution", resolution.c_str(), count, &options);
    count = cupsAddOption("print-scaling", "none", count, &options);

    int job = 0;
    bool handed = false;
    {
        const BoundedCupsConnection::Wait waiting(*m_connection);
        handed = cupsCreateDestJob(http, dest, info, &job, m_jobName.c_str(), count, options) <=
                     IPP_STATUS_OK_CONFLICTING &&
                 job > 0;
    }
    if (handed) {
        bool started = false;
        {
            const BoundedCupsConnection::Wait waiting(*m_connection);
            started = cupsStartDestDocument(http, dest, info, job, m_jobName.c_str(),
                                            CUPS_FORMAT_PDF, 0, nullptr, 1) == HTTP_STATUS_CONTINUE;
        }
        const bool sent = started && m_spool->ReadBack([&](const char* data, std::size_t size) {
            const BoundedCupsConnection::Wait waiting(*m_connection);
            return cupsWriteRequestData(http, data, size) == HTTP_STATUS_CONTINUE;
        });
        if (started) {
            const BoundedCupsConnection::Wait waiting(*m_connection);
            handed = cupsFinishDestDocument(http, dest, info) <= IPP_STATUS_OK_CONFLICTING && sent;
        } else {
            handed = false;
        }
        // A job that did not get all of its document is withdrawn, where the server still
        // answers.
        if (!handed && !m_connection->TimedOut()) {
            const BoundedCupsConnection::Wait waiting(*m_connection);
            cupsCancelDestJob(http, dest, job);
        }
    }
    cupsFreeOptions(count, options);
    cupsFreeDestInfo(info);
    cupsFreeDests(1, dest);
    return handed;
}
