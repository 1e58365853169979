/*
 * Turns laid-out pages into one CUPS job and tells how it ended. Find runs the lookup once: it
 * settles the resolution first and the medium second, because margins and printable size are
 * worked out in dots, and both add to the options that Submit sends. Start opens a spool file with
 * a PDF sink on it, Page draws into the sink, and Finish completes the PDF, submits it and waits
 * for the outcome. Find has to succeed before Start, since page size, origin and connection come
 * from it. Failures are kept as text in m_problem or as an exception in m_failure.
 */
#include "CupsPrinter.h"

#include <cmath>
#include <sstream>
#include <utility>

#include "BoundedCupsConnection.h"
#include "CupsJobOutcome.h"
#include "CupsQueueMedia.h"
#include "output/files/FileError.h"
#include "output/images/Units.h"
#include "platform/cairo/DotPdfSink.h"
#include "platform/files/SpoolFile.h"

namespace {

// Dots per inch of a resolution in dots per inch or per centimetre.
int DotsPerInch(int across, ipp_res_t units) {
    // Rounded to the nearest whole number: 80 per centimetre is 203.2 per inch and becomes 203,
    // 118 is 299.72 and becomes 300.
    return units == IPP_RES_PER_CM ? static_cast<int>(std::lround(across * kMmPerInch / 10))
                                   : across;
}

// Dots per inch of a resolution option's value: "203dpi", "300x600dpi", "118dpcm"; 0 when
// it is none.
int ParseResolution(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    std::istringstream in(text);
    int across = 0;
    if (!(in >> across) || across <= 0) {
        return 0;
    }
    std::string rest;
    in >> rest;
    if (!rest.empty() && rest[0] == 'x') {
        // Drops the second number of a pair and keeps the unit: "300x600dpi" leaves "x600dpi"
        // after the first number, then "dpi", and the result is 300.
        rest = rest.substr(rest.find_first_not_of("x0123456789"));
    }
    if (rest == "dpi") {
        return across;
    }
    return rest == "dpcm" ? DotsPerInch(across, IPP_RES_PER_CM) : 0;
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
            // A line whose value does not start with a positive number is passed over and the
            // search goes on. Reading stops at the first character that is no digit, so
            // "300x600dpi" gives 300.
            if (value >> dpi && dpi > 0) {
                return dpi;
            }
        }
    }
    return 0;
}

// Whether a PPD has an option of that keyword ("*OpenUI *Resolution").
bool PpdHasOption(const std::string& ppd, const std::string& keyword) {
    // The keyword must be followed by a colon or by the slash that opens its translated text, so a
    // longer keyword that merely begins the same does not match.
    return ppd.find("*OpenUI *" + keyword + ":") != std::string::npos ||
           ppd.find("*OpenUI *" + keyword + "/") != std::string::npos;
}

// The text of the value of printer-resolution-supported that is `dpi` dots per inch, as
// the queue writes it ("203dpi", "80dpcm"); empty when it has none.
std::string SupportedResolution(ipp_t* attributes, int dpi) {
    ipp_attribute_t* supported =
        ippFindAttribute(attributes, "printer-resolution-supported", IPP_TAG_RESOLUTION);
    for (int i = 0; supported != nullptr && i < ippGetCount(supported); ++i) {
        int down = 0;
        ipp_res_t units = IPP_RES_PER_INCH;
        const int across = ippGetResolution(supported, i, &down, &units);
        // Compared after conversion, so a queue that lists 80 per centimetre matches 203 dpi and
        // gets its own "80dpcm" back. The resolution down the page is not compared.
        if (DotsPerInch(across, units) == dpi) {
            return std::to_string(across) + (units == IPP_RES_PER_CM ? "dpcm" : "dpi");
        }
    }
    return {};
}

// The first value of an attribute as text, whatever its value type (IPP_TAG_ZERO matches every
// type). Empty when the attribute is missing or holds no string.
std::string StringOf(ipp_t* attributes, const char* name) {
    ipp_attribute_t* attribute = ippFindAttribute(attributes, name, IPP_TAG_ZERO);
    const char* text = attribute != nullptr ? ippGetString(attribute, 0, nullptr) : nullptr;
    return text != nullptr ? text : "";
}

} // namespace

// m_queue is copied from the member, not from the parameter, which has been moved from by then. It
// holds the destination as given until Look puts the name CUPS knows in its place.
CupsPrinter::CupsPrinter(std::string destination, std::optional<PageSize> page)
    : m_destination(std::move(destination)), m_queue(m_destination), m_page(page) {}

// Defined here, where the types behind the unique_ptr members are complete; the header only
// declares them.
CupsPrinter::~CupsPrinter() = default;

// A lookup that failed is remembered too: the optional tells "not asked yet" from "asked, and no".
// Asking again would also add the job's options a second time.
bool CupsPrinter::Find() {
    if (!m_found) {
        m_found = Look();
    }
    return *m_found;
}

// Returns early with m_lookup still at its initial NoQueue when the destination or its attributes
// cannot be had. Both are owned here, so each way out after they are obtained frees them.
bool CupsPrinter::Look() {
    m_connection = std::make_unique<BoundedCupsConnection>();
    if (m_connection->Http() == nullptr) {
        m_lookup = Lookup::NoServer;
        m_problem = m_connection->Unreachable();
        return false;
    }
    cups_dest_t* dest = m_connection->Destination(m_destination);
    if (dest == nullptr) {
        return false;
    }
    m_queue = dest->name;
    ipp_t* attributes = m_connection->PrinterAttributes(m_queue);
    if (attributes == nullptr) {
        cupsFreeDests(1, dest);
        return false;
    }
    // The instance is added only after the attributes were asked for under the bare queue name.
    // Queue() cuts it off again for later requests.
    if (dest->instance != nullptr) {
        m_queue += "/" + std::string(dest->instance);
    }
    m_acceptingJobs = ippGetBoolean(
        ippFindAttribute(attributes, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN), 0);
    m_stateMessage = StringOf(attributes, "printer-state-message");
    const std::string ppd = m_connection->Ppd(dest->name);
    // Has to come before ChooseMedium, which converts millimetres to dots with m_dpi.
    ChooseResolution(attributes, ppd, *dest);
    const bool medium = ChooseMedium(attributes, !ppd.empty(), *dest);
    ippDelete(attributes);
    cupsFreeDests(1, dest);
    m_lookup = medium ? Lookup::Found : Lookup::NoMedium;
    return medium;
}

void CupsPrinter::ChooseResolution(ipp_t* attributes, const std::string& ppd,
                                   const cups_dest_t& dest) {
    // What the destination's options ask (lpoptions, for the queue or an instance of it),
    // else the queue's default, else its PPD's.
    m_dpi = ParseResolution(cupsGetOption("printer-resolution", dest.num_options, dest.options));
    // From here on zero means "not known yet": the first assignment replaced the member's initial
    // value, and each further source is asked only while nothing positive was found.
    if (m_dpi <= 0) {
        m_dpi = ParseResolution(cupsGetOption("Resolution", dest.num_options, dest.options));
    }
    if (m_dpi <= 0) {
        if (ipp_attribute_t* resolution =
                ippFindAttribute(attributes, "printer-resolution-default", IPP_TAG_RESOLUTION)) {
            int down = 0;
            ipp_res_t units = IPP_RES_PER_INCH;
            const int across = ippGetResolution(resolution, 0, &down, &units);
            m_dpi = DotsPerInch(across, units);
        }
    }
    if (m_dpi <= 0) {
        m_dpi = PpdResolution(ppd);
    }
    if (m_dpi <= 0) {
        m_dpi = kAssumedDpi;
        m_note = "the printer " + m_queue + " does not say its resolution: printing for " +
                 std::to_string(kAssumedDpi) + " dpi";
    }
    // The job asks for the resolution its pages are laid at, in each form the queue takes.
    if (const std::string supported = SupportedResolution(attributes, m_dpi); !supported.empty()) {
        // Sent in the queue's own spelling, and left out when the queue does not list this
        // resolution.
        m_options.emplace_back("printer-resolution", supported);
    }
    if (PpdHasOption(ppd, "Resolution")) {
        m_options.emplace_back("Resolution", std::to_string(m_dpi) + "dpi");
    }
}

bool CupsPrinter::ChooseMedium(ipp_t* attributes, bool hasPpd, const cups_dest_t& dest) {
    const CupsQueueMedia media(attributes);
    // The page as it is drawn, at its size, with no scaling to fit another.
    m_options.emplace_back("print-scaling", "none");
    if (m_page) {
        // Hundredths of a millimetre, the unit in which media are compared: 101.6 mm becomes
        // 10160. Rounding absorbs the small error of the multiplication.
        const int width = static_cast<int>(std::lround(m_page->widthMm * 100));
        const int length = static_cast<int>(std::lround(m_page->heightMm * 100));
        m_pageWidthMm = m_page->widthMm;
        m_pageHeightMm = m_page->heightMm;
        // Rounded down, so that a dot only partly on the page is not counted: 50 mm at 203 dpi is
        // 399.6 dots and gives 399. The origin stays at 0, as this page has no margins taken off.
        m_printableWidthDots = static_cast<long>(std::floor(MmToDots(m_page->widthMm, m_dpi)));
        m_printableHeightDots = static_cast<long>(std::floor(MmToDots(m_page->heightMm, m_dpi)));
        if (const auto named = media.Named(width, length)) {
            // A medium of the queue's own: asked for by its name alone, so that a printer
            // that checks its media finds it.
            m_options.emplace_back("media", named->name);
            m_mediumText = named->name;
        } else if (media.TakesCustom(width, length)) {
            // A custom size. A PPD queue takes it as a PageSize, at the page's height in
            // whole points as it is drawn; the others as a custom media size.
            if (hasPpd) {
                // The width keeps three decimals, so 50 mm is written as 141.732 points.
                m_options.emplace_back(
                    "PageSize", "Custom." + FormatMm(m_page->widthMm * kPointsPerMm, 3) + "x" +
                                    FormatMm(DotPdfSink::PageHeightPoints(m_page->heightMm), 0));
            } else {
                m_options.emplace_back(
                    "media", "Custom." + MediaSizeText(m_page->widthMm, m_page->heightMm));
            }
            m_mediumText = "custom " + MediaSizeText(m_page->widthMm, m_page->heightMm);
        } else {
            m_problem = m_queue + " has no medium of " +
                        MediaSizeText(m_page->widthMm, m_page->heightMm) + ": it takes " +
                        media.SizesText();
            return false;
        }
        return true;
    }
    const char* chosen = cupsGetOption("media", dest.num_options, dest.options);
    // cupsGetOption returns null for an option that is not set, and a string must not be built
    // from null.
    const std::optional<QueueMedium> held = media.Held(chosen != nullptr ? chosen : "");
    if (!held) {
        m_problem = m_queue + " does not say which medium it holds: name one with --media (" +
                    m_queue + " takes " + media.SizesText() + ")";
        return false;
    }
    // The medium's size and margins, in hundredths of a millimetre.
    const double width = held->width / 100.0;
    const double height = held->length / 100.0;
    const auto marginDots = [&](int margin) {
        // Margins are rounded up, so that drawing never begins inside one. The small subtraction
        // keeps floating-point noise from adding a dot: 2.54 mm at 300 dpi is 30 dots, and a
        // result a hair above 30 would otherwise become 31.
        return static_cast<long>(std::ceil(MmToDots(margin / 100.0, m_dpi) - 1e-9));
    };
    m_pageWidthMm = width;
    m_pageHeightMm = height;
    m_originX = marginDots(held->left);
    m_originY = marginDots(held->top);
    // For a medium 210 mm wide with side margins of 5 mm at 300 dpi: 2480 dots, less 60 on each
    // side, leaves 2360.
    m_printableWidthDots =
        static_cast<long>(std::floor(MmToDots(width, m_dpi))) - m_originX - marginDots(held->right);
    m_printableHeightDots = static_cast<long>(std::floor(MmToDots(height, m_dpi))) - m_originY -
                            marginDots(held->bottom);
    std::string name = held->name;
    if (name.empty()) {
        // A medium without a name is looked up by its size among the standard ones; if none fits,
        // it is asked for as a custom size.
        const pwg_media_t* size = pwgMediaForSize(held->width, held->length);
        name = size != nullptr && size->pwg != nullptr ? size->pwg
                                                       : "Custom." + MediaSizeText(width, height);
    }
    m_options.emplace_back("media", name);
    m_mediumText = name;
    return true;
}

bool CupsPrinter::Start(const std::string& jobName, TextRasterizer* text) {
    // Forgets the exception of an earlier job, so that Failure speaks of this one.
    m_failure = nullptr;
    if (!DotPdfSink::PageFits(m_pageWidthMm, m_pageHeightMm, m_dpi)) {
        return false;
    }
    try {
        m_spool = std::make_unique<SpoolFile>();
    } catch (...) {
        KeepSpoolFailure(std::current_exception());
        return false;
    }
    m_jobName = jobName;
    // The sink writes to the spool file by reference, so the file is made first and has to outlive
    // it. The origin moves dot (0, 0) from the page's corner to that of the printable area.
    m_pages = std::make_unique<DotPdfSink>(*m_spool, jobName, text, m_originX, m_originY);
    return true;
}

void CupsPrinter::Page(const LabelPage& page) {
    try {
        m_pages->Page(page);
    } catch (const FileError&) {
        // Only a failed write is noted here, then thrown on to the caller. Other exceptions pass
        // through unrecorded.
        KeepSpoolFailure(std::current_exception());
        throw;
    }
}

bool CupsPrinter::Finish() {
    bool made = true;
    try {
        // The PDF has to be completed before Submit reads the spool file back. If this throws,
        // nothing is submitted and the exception ends here as a false return.
        m_pages->Finish();
    } catch (...) {
        KeepSpoolFailure(std::current_exception());
        made = false;
    }
    const bool printed = made && Submit();
    // The sink goes before the file it refers to, here and in Abort.
    m_pages.reset();
    m_spool.reset();
    return printed;
}

void CupsPrinter::Abort() {
    m_pages.reset();
    m_spool.reset();
}

std::exception_ptr CupsPrinter::Failure() const { return m_failure; }

void CupsPrinter::KeepSpoolFailure(std::exception_ptr failure) {
    if (!failure) {
        return;
    }
    try {
        // Thrown again only to learn its type: a FileError becomes text for the user, anything
        // else is kept whole for Failure.
        std::rethrow_exception(failure);
    } catch (const FileError& error) {
        m_problem = "cannot write " + error.Path() + ": " + error.Reason();
    } catch (...) {
        m_failure = failure;
    }
}

std::string CupsPrinter::Printed() const {
    return "on " + m_queue + " (" + Job() + "): medium " + m_mediumText + ", " +
           std::to_string(m_dpi) + " dpi";
}

bool CupsPrinter::Submit() {
    http_t* http = m_connection->Http();
    if (http == nullptr) {
        return false;
    }
    // Without the instance: "labels/draft" is submitted to "labels".
    const std::string queue = Queue();
    cups_dest_t* dest = nullptr;
    cups_dinfo_t* info = nullptr;
    {
        const BoundedCupsConnection::Wait waiting(*m_connection);
        dest = cupsGetNamedDest(http, queue.c_str(), nullptr);
        info = dest != nullptr ? cupsCopyDestInfo(http, dest) : nullptr;
    }
    // Covers both failures, as info is also null when there was no destination. The count passed
    // on is then 0, and nothing is freed.
    if (info == nullptr) {
        cupsFreeDests(dest != nullptr ? 1 : 0, dest);
        return false;
    }
    cups_option_t* options = nullptr;
    int count = 0;
    for (const auto& [name, value] : m_options) {
        // cupsAddOption may move the array and returns its new length, so both have to be carried
        // from one call to the next.
        count = cupsAddOption(name.c_str(), value.c_str(), count, &options);
    }

    bool handed = false;
    {
        const BoundedCupsConnection::Wait waiting(*m_connection);
        // Statuses up to IPP_STATUS_OK_CONFLICTING are successes, including those where CUPS
        // ignored or replaced some options. A job id above 0 is required as well.
        handed = cupsCreateDestJob(http, dest, info, &m_job, m_jobName.c_str(), count, options) <=
                     IPP_STATUS_OK_CONFLICTING &&
                 m_job > 0;
    }
    if (!handed && !m_connection->TimedOut()) {
        // The queue's own words: the reason it turns jobs away, else what CUPS answered.
        m_problem = !m_acceptingJobs ? "the queue " + queue + " does not accept jobs" +
                                           (m_stateMessage.empty() ? "" : ": " + m_stateMessage)
                                     : "the printing system did not take the job on " + queue +
                                           ": " + cupsLastErrorString();
    }
    if (handed) {
        bool started = false;
        {
            const BoundedCupsConnection::Wait waiting(*m_connection);
            // HTTP_STATUS_CONTINUE means the server is ready for the document's data. The 1 marks
            // this as the job's last document.
            started = cupsStartDestDocument(http, dest, info, m_job, m_jobName.c_str(),
                                            CUPS_FORMAT_PDF, 0, nullptr, 1) == HTTP_STATUS_CONTINUE;
        }
        const bool sent = started && m_spool->ReadBack([&](const char* data, std::size_t size) {
            // Each piece of the file gets a wait of its own, instead of one over the whole upload.
            const BoundedCupsConnection::Wait waiting(*m_connection);
            return cupsWriteRequestData(http, data, size) == HTTP_STATUS_CONTINUE;
        });
        if (started) {
            const BoundedCupsConnection::Wait waiting(*m_connection);
            // The finishing call stands before the test of sent, so that a request once started is
            // also ended when sending failed; the connection is needed again to cancel the job.
            handed = cupsFinishDestDocument(http, dest, info) <= IPP_STATUS_OK_CONFLICTING && sent;
        } else {
            handed = false;
        }
        // A job that did not get all of its document is withdrawn, where the server still
        // answers.
        if (!handed && !m_connection->TimedOut()) {
            const BoundedCupsConnection::Wait waiting(*m_connection);
            cupsCancelDestJob(http, dest, m_job);
        }
    }
    // Freed before the wait below, which needs only the queue's name and the job's number.
    cupsFreeOptions(count, options);
    cupsFreeDestInfo(info);
    cupsFreeDests(1, dest);
    if (!handed) {
        return false;
    }
    const CupsJobOutcome outcome = WaitForJob(*m_connection, queue, m_job);
    const std::string job = Job();
    // Joined to the messages below only when there is a reason, as in "job labels-42 has stopped:
    // out of paper".
    const std::string because = outcome.reason.empty() ? "" : ": " + outcome.reason;
    // Only Printed returns true. The other ends set m_problem and fall to the false return after
    // the switch.
    switch (outcome.end) {
    case CupsJobOutcome::End::Printed:
        return true;
    case CupsJobOutcome::End::Cancelled:
        m_problem = job + " was cancelled, nothing printed" + because;
        break;
    case CupsJobOutcome::End::Aborted:
        m_problem = job + " was aborted, nothing printed" + because;
        break;
    case CupsJobOutcome::End::Stopped:
        m_problem = job + " has stopped" + because;
        break;
    case CupsJobOutcome::End::Held:
        m_problem = job + " is held in " + queue + because;
        break;
    case CupsJobOutcome::End::QueuePaused:
        m_problem = "the queue " + queue + " is paused" + because + "; " + job +
                    " waits in it until the queue is resumed (cupsenable " + queue + ")";
        break;
    case CupsJobOutcome::End::NoProgress:
        m_problem =
            job + " has not moved on for " + std::to_string(PrintSystemPatience().count() / 1000) +
            " s and may not have printed" + because + " (lpstat -l -o " + queue + " follows it)";
        break;
    case CupsJobOutcome::End::NoAnswer:
        m_problem = "the print server did not say whether " + job + " printed";
        break;
    }
    return false;
}
