#include "PdfDotPrinter.h"

#include <cairo.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <new>

#include "CairoPdfDocument.h"
#include "output/images/PixelRuns.h"
#include "output/images/Units.h"

namespace {

// Each image is painted one pixel per dot, its corner a small part of a dot past the
// corner of its first dot, and with a border of light dots. Renderers differ at an
// image's edges: poppler darkens every dot the image touches (one more column and row at
// its far edges, which it fills by repeating the last one), Ghostscript the dots whose
// centres it covers, which a page whose size is not whole dots moves by part of a dot.
// Either way every dot inside takes its own pixel or, all of them alike, its neighbour's,
// and what the edges gain or lose is border: the bars come out exactly their dots.
constexpr long kBorderDots = 1;
constexpr double kImageOffset = 1.0 / 64;

long DotsOf(double mm, int dpi) { return static_cast<long>(std::ceil(MmToDots(mm, dpi) - 1e-9)); }

bool IsDark(const PaletteEntry& color) {
    return 299 * color.red + 587 * color.green + 114 * color.blue < 128 * 1000;
}

// The first of `length` destination pixels, laid over `sourceLength` source pixels, whose
// centre falls on source pixel `source` or after it.
long FirstOnOrAfter(long source, long sourceLength, long length) {
    // Pixel d's centre lies on source pixel floor((2d + 1) * sourceLength / (2 * length)).
    const long long numerator = 2LL * source * length - sourceLength;
    if (numerator <= 0) {
        return 0;
    }
    return static_cast<long>((numerator + 2LL * sourceLength - 1) / (2LL * sourceLength));
}

// Sets the dots [from, to) of a row of an image in cairo's 1-bit layout: pixels packed
// into 32-bit words in the machine's byte order, the first pixel in the word's lowest bit
// on a little-endian machine, its highest on a big-endian one.
void FillDots(std::uint8_t* row, long from, long to) {
    auto* words = reinterpret_cast<std::uint32_t*>(row);
    const auto mask = [](long first, long end) -> std::uint32_t {
        const std::uint32_t ones = end - first == 32 ? ~0u : (1u << (end - first)) - 1;
        return std::endian::native == std::endian::little ? ones << first : ones << (32 - end);
    };
    while (from < to) {
        const long word = from / 32;
        const long end = std::min(to, (word + 1) * 32);
        words[word] |= mask(from % 32, end - word * 32);
        from = end;
    }
}

} // namespace

bool PdfDotPrinter::PageFits(const Page& page, int dpi) {
    return dpi > 0 && static_cast<double>(DotsOf(page.widthMm, dpi)) *
                              static_cast<double>(DotsOf(page.heightMm, dpi)) <=
                          kMaxPageDots;
}

double PdfDotPrinter::PageHeightPoints(double mm) {
    return std::max(1.0, std::round(mm * kPointsPerMm));
}

PdfDotPrinter::PdfDotPrinter(OutputFile& file, Page page, int dpi, std::string title)
    : m_file(file), m_page(page), m_dpi(dpi), m_title(std::move(title)) {}

PdfDotPrinter::~PdfDotPrinter() = default;

template <class Step> bool PdfDotPrinter::Attempt(Step&& step) {
    try {
        step();
        return true;
    } catch (...) {
        m_failure = std::current_exception();
        m_document.reset();
        return false;
    }
}

int PdfDotPrinter::StartDoc(const std::string& jobName) {
    if (!PageFits(m_page, m_dpi)) {
        return -1;
    }
    m_width = DotsOf(m_page.widthMm, m_dpi);
    m_height = DotsOf(m_page.heightMm, m_dpi);
    if (m_title.empty()) {
        m_title = jobName;
    }
    return Attempt([this] {
        m_document = std::make_unique<CairoPdfDocument>(m_file, m_page.widthMm * kPointsPerMm,
                                                        PageHeightPoints(m_page.heightMm), m_title);
    })
               ? 1
               : -1;
}

int PdfDotPrinter::StartPage() { return m_document ? 1 : -1; }

bool PdfDotPrinter::StretchImage(std::int32_t x, std::int32_t y, std::int32_t width,
                                 std::int32_t height, const MonoImageInfo& info,
                                 const std::uint8_t* bits) {
    const long sourceWidth = info.width;
    const long sourceHeight = info.height < 0 ? -static_cast<long>(info.height) : info.height;
    if (!m_document || info.bitCount != 1 || sourceWidth <= 0 || sourceHeight <= 0 || width <= 0 ||
        height <= 0) {
        return false;
    }
    const bool dark[2] = {IsDark(info.colors[0]), IsDark(info.colors[1])};
    const auto sourceStride = static_cast<std::size_t>((sourceWidth + 31) / 32 * 4);
    const long left = m_page.originX + x;
    const long top = m_page.originY + y;
    // The dots the image covers on the page; its image has only those.
    const long firstColumn = std::max(0L, left);
    const long endColumn = std::min(m_width, left + static_cast<long>(width));
    const long firstRow = std::max(0L, top);
    const long endRow = std::min(m_height, top + static_cast<long>(height));
    if (firstColumn >= endColumn || firstRow >= endRow || (!dark[0] && !dark[1])) {
        return true; // nothing of it on the page
    }
    // The image: those dots and a border of light ones.
    const long imageLeft = firstColumn - kBorderDots;
    const long imageTop = firstRow - kBorderDots;
    const long imageWidth = endColumn - firstColumn + 2 * kBorderDots;
    const long imageHeight = endRow - firstRow + 2 * kBorderDots;
    const auto stride = static_cast<std::size_t>(
        cairo_format_stride_for_width(CAIRO_FORMAT_A1, static_cast<int>(imageWidth)));
    try {
        m_dots.assign(stride * static_cast<std::size_t>(imageHeight), 0);
        m_row.resize(sourceStride);
    } catch (const std::bad_alloc&) {
        return false;
    }

    bool inked = false;
    const std::uint8_t* lastPixels = nullptr;
    const std::uint8_t* lastDots = nullptr;
    for (long row = firstRow; row < endRow; ++row) {
        std::uint8_t* dots = m_dots.data() + static_cast<std::size_t>(row - imageTop) * stride;
        const long sourceRow = ((2 * (row - top) + 1) * sourceHeight) / (2L * height);
        // A positive height stores the bottom row first.
        const std::uint8_t* pixels =
            bits +
            static_cast<std::size_t>(info.height > 0 ? sourceHeight - 1 - sourceRow : sourceRow) *
                sourceStride;
        // Most rows repeat the one before (the bars run down the symbol): the same dots.
        if (lastPixels != nullptr &&
            (pixels == lastPixels || std::memcmp(pixels, lastPixels, sourceStride) == 0)) {
            std::memcpy(dots, lastDots, stride);
            continue;
        }
        lastPixels = pixels;
        lastDots = dots;
        // The row with 0 for dark and 1 for light pixels, as the run finder reads it.
        if (dark[0] && dark[1]) {
            std::fill(m_row.begin(), m_row.end(), std::uint8_t{0});
        } else if (dark[1]) {
            std::transform(pixels, pixels + sourceStride, m_row.begin(),
                           [](std::uint8_t byte) { return static_cast<std::uint8_t>(~byte); });
        } else {
            std::copy(pixels, pixels + sourceStride, m_row.begin());
        }
        ForEachDarkRun(m_row.data(), static_cast<int>(sourceWidth), [&](int begin, int end) {
            const long from =
                std::max(firstColumn, left + FirstOnOrAfter(begin, sourceWidth, width));
            const long to = std::min(endColumn, left + FirstOnOrAfter(end, sourceWidth, width));
            if (from < to) {
                FillDots(dots, from - imageLeft, to - imageLeft);
                inked = true;
            }
        });
    }
    if (!inked) {
        return true;
    }
    return Attempt([&] { PaintDots(imageLeft, imageTop, imageWidth, imageHeight); });
}

void PdfDotPrinter::PaintDots(long x, long y, long width, long height) {
    cairo_surface_t* image = cairo_image_surface_create_for_data(
        m_dots.data(), CAIRO_FORMAT_A1, static_cast<int>(width), static_cast<int>(height),
        cairo_format_stride_for_width(CAIRO_FORMAT_A1, static_cast<int>(width)));
    cairo_pattern_t* dots = cairo_pattern_create_for_surface(image);
    cairo_pattern_set_filter(dots, CAIRO_FILTER_NEAREST);
    cairo_matrix_t at;
    cairo_matrix_init_translate(&at, -(x + kImageOffset), -(y + kImageOffset));
    cairo_pattern_set_matrix(dots, &at);
    cairo_t* page = m_document->Page();
    cairo_save(page);
    cairo_scale(page, kPointsPerInch / m_dpi, kPointsPerInch / m_dpi);
    cairo_set_source_rgb(page, 0, 0, 0);
    cairo_mask(page, dots);
    cairo_restore(page);
    cairo_pattern_destroy(dots);
    // cairo keeps a copy of the dots for the page once the image is gone, so the buffer
    // may take the next image's.
    cairo_surface_destroy(image);
    if (const cairo_status_t status = cairo_status(page)) {
        ThrowCairoFailure(status);
    }
}

bool PdfDotPrinter::EndPage() {
    if (!m_document) {
        return false;
    }
    return Attempt([this] { m_document->EndPage(); });
}

bool PdfDotPrinter::EndDoc() {
    if (!m_document) {
        return false;
    }
    const bool finished = Attempt([this] { m_document->Finish(); });
    m_document.reset();
    return finished;
}

void PdfDotPrinter::AbortDoc() { m_document.reset(); }
