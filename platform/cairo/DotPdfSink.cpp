#include "DotPdfSink.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <new>
#include <optional>
#include <stdexcept>

#include "CairoPdfDocument.h"
#include "StencilPdf.h"
#include "output/images/BarcodeImage.h"
#include "output/images/EncodeError.h"
#include "output/images/PixelRuns.h"
#include "output/images/RasterDrawing.h"
#include "output/images/Units.h"

namespace {

constexpr long kBorderDots = 1;
constexpr double kImageOffset = 1.0 / 64;
// A stretched row spans its rows less nearly half a dot at each end: a renderer that
// darkens every dot it touches darkens its rows also when its grid is up to half a dot
// off the page's, and one that takes each dot's pixel under its centre, on the page's
// grid, still finds it in the first and the last row.
constexpr double kStretchInset = 0.5 - kImageOffset;
// Rows that repeat at least this often are one stretched row: fewer are not worth an image
// of their own.
constexpr long kStretchedRows = 4;
// The most stencils kept for reuse; past it they are let go (a PDF then holds again a
// stencil that recurs later), so that the run's memory stays flat.
constexpr std::size_t kKeptRows = 64;
constexpr std::size_t kKeptPieces = 1024;

// Sets the dots [from, to) of a row of an image in cairo's 1-bit layout: pixels packed
// into 32-bit words in the machine's byte order, the first pixel in the word's lowest bit
// on a little-endian machine, its highest on a big-endian one.
void FillDots(std::uint8_t* row, long from, long to) {
    const auto mask = [](long first, long end) -> std::uint32_t {
        const std::uint32_t ones = end - first == 32 ? ~0u : (1u << (end - first)) - 1;
        return std::endian::native == std::endian::little ? ones << first : ones << (32 - end);
    };
    while (from < to) {
        const long word = from / 32;
        const long end = std::min(to, (word + 1) * 32);
        std::uint32_t value = 0;
        std::memcpy(&value, row + word * 4, 4);
        value |= mask(from % 32, end - word * 32);
        std::memcpy(row + word * 4, &value, 4);
        from = end;
    }
}

int StrideOf(long width) {
    return cairo_format_stride_for_width(CAIRO_FORMAT_A1, static_cast<int>(width));
}

} // namespace

namespace {

// A 1-bit image surface of `rows` rows of `widthDots` dots holding `dots`, in cairo's layout.
cairo_surface_t* NewStencil(const std::vector<std::uint8_t>& dots, long widthDots, long rows) {
    cairo_surface_t* surface = cairo_image_surface_create(
        CAIRO_FORMAT_A1, static_cast<int>(widthDots), static_cast<int>(rows));
    if (const cairo_status_t status = cairo_surface_status(surface)) {
        cairo_surface_destroy(surface);
        ThrowCairoFailure(status);
    }
    cairo_surface_flush(surface);
    const auto stride = static_cast<std::size_t>(cairo_image_surface_get_stride(surface));
    std::memcpy(cairo_image_surface_get_data(surface), dots.data(),
                stride * static_cast<std::size_t>(rows));
    cairo_surface_mark_dirty(surface);
    return surface;
}

} // namespace

DotStencils::~DotStencils() {
    LetGo(m_rows);
    LetGo(m_pieces);
}

void DotStencils::LetGo(Kept& kept) {
    for (auto& [key, stencil] : kept) {
        cairo_surface_destroy(stencil.surface);
    }
    kept.clear();
}

namespace {

// Sets `key` to what tells a stencil's dots apart: its rows, width and height.
void SetKey(std::string& key, const std::vector<std::uint8_t>& dots, long widthDots, long rows) {
    key.assign(reinterpret_cast<const char*>(dots.data()), dots.size());
    for (const long value : {widthDots, rows}) {
        key.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
}

} // namespace

DotStencils::Kept& DotStencils::KeptFor(long rows) {
    // A code's row of bars seldom recurs, a glyph nearly always: the rows do not push the
    // glyphs out.
    Kept& kept = rows == 1 ? m_rows : m_pieces;
    if (kept.size() >= (rows == 1 ? kKeptRows : kKeptPieces)) {
        LetGo(kept);
    }
    return kept;
}

std::size_t DotStencils::PdfStencil(const std::vector<std::uint8_t>& dots, long widthDots,
                                    long rows) {
    SetKey(m_key, dots, widthDots, rows);
    Kept& kept = KeptFor(rows);
    if (const auto found = kept.find(m_key); found != kept.end()) {
        return found->second.pdfStencil;
    }
    // The PDF's rows: the leftmost pixel in a byte's top bit.
    std::vector<std::uint8_t> bits(dots.begin(), dots.end());
    if constexpr (std::endian::native == std::endian::little) {
        for (std::uint8_t& byte : bits) {
            byte = static_cast<std::uint8_t>(
                ((byte * 0x0802LU & 0x22110LU) | (byte * 0x8020LU & 0x88440LU)) * 0x10101LU >> 16);
        }
    }
    const std::size_t stencil =
        m_pdf->Stencil(bits.data(), widthDots, rows, static_cast<std::size_t>(StrideOf(widthDots)));
    kept.emplace(m_key, KeptStencil{nullptr, stencil});
    return stencil;
}

cairo_surface_t* DotStencils::Stencil(const std::vector<std::uint8_t>& dots, long widthDots,
                                      long rows) {
    SetKey(m_key, dots, widthDots, rows);
    Kept& kept = KeptFor(rows);
    if (const auto found = kept.find(m_key); found != kept.end()) {
        return found->second.surface;
    }
    cairo_surface_t* surface = NewStencil(dots, widthDots, rows);
    try {
        kept.emplace(m_key, KeptStencil{surface, 0});
    } catch (...) {
        cairo_surface_destroy(surface);
        throw;
    }
    return surface;
}

void DotStencils::Paint(cairo_t* cairo, const BarcodeImage& image, long left, long top, long width,
                        long height) {
    const long firstColumn = std::max(0L, left);
    const long endColumn = std::min(width, left + static_cast<long>(image.Width()));
    const long firstRow = std::max(0L, top);
    const long endRow = std::min(height, top + static_cast<long>(image.Height()));
    if (firstColumn >= endColumn || firstRow >= endRow) {
        return; // nothing of it on the page
    }
    const auto rowOf = [&](long pageRow) {
        return image.Row(image.Height() - 1 - static_cast<std::int32_t>(pageRow - top));
    };
    const auto sourceBytes = static_cast<std::size_t>(image.Stride());

    // Paints the dots of the page's columns [from, to) in the rows [first, end), a stencil
    // of one row stretched over them when `stretched`, else of all of them.
    const auto paintPiece = [&](long first, long end, bool stretched, long from, long to) {
        from = std::max(from, firstColumn);
        to = std::min(to, endColumn);
        if (from >= to) {
            return;
        }
        const long imageLeft = from - kBorderDots;
        const long imageWidth = to - from + 2 * kBorderDots;
        const long rows = stretched ? 1 : end - first + 2 * kBorderDots;
        const auto stride = static_cast<std::size_t>(StrideOf(imageWidth));
        std::vector<std::uint8_t>& dots = m_dots;
        dots.assign(stride * static_cast<std::size_t>(rows), 0);
        bool inked = false;
        for (long row = first; row < (stretched ? first + 1 : end); ++row) {
            std::uint8_t* line =
                dots.data() + stride * static_cast<std::size_t>(stretched ? 0 : row - first + 1);
            // Only the bytes of the piece's columns are read.
            const long firstByte = (from - left) / 8;
            const auto columns = static_cast<int>(to - left - firstByte * 8);
            ForEachDarkRun(rowOf(row) + firstByte, columns, [&](int begin, int stop) {
                const long runFrom = std::max(from, left + firstByte * 8 + begin);
                const long runTo = std::min(to, left + firstByte * 8 + stop);
                if (runFrom < runTo) {
                    FillDots(line, runFrom - imageLeft, runTo - imageLeft);
                    inked = true;
                }
            });
        }
        if (!inked) {
            return;
        }
        const double y = stretched ? static_cast<double>(first) + kStretchInset
                                   : static_cast<double>(first - kBorderDots) + kImageOffset;
        const double scaleY =
            stretched ? static_cast<double>(end - first) - 2 * kStretchInset : 1.0;
        if (m_pdf != nullptr) {
            m_pdf->Paint(PdfStencil(dots, imageWidth, rows),
                         (static_cast<double>(imageLeft) + kImageOffset) * m_pointsPerDot,
                         y * m_pointsPerDot, static_cast<double>(imageWidth) * m_pointsPerDot,
                         scaleY * static_cast<double>(rows) * m_pointsPerDot);
            return;
        }
        cairo_pattern_t* pattern =
            cairo_pattern_create_for_surface(Stencil(dots, imageWidth, rows));
        cairo_pattern_set_filter(pattern, m_filter);
        cairo_matrix_t at;
        cairo_matrix_init_scale(&at, 1, 1 / scaleY);
        cairo_matrix_translate(&at, -(static_cast<double>(imageLeft) + kImageOffset), -y);
        cairo_pattern_set_matrix(pattern, &at);
        cairo_mask(cairo, pattern);
        cairo_pattern_destroy(pattern);
        if (const cairo_status_t status = cairo_status(cairo)) {
            ThrowCairoFailure(status);
        }
    };
    // Rows not stretched in pieces between the columns that are light in all of them: a
    // glyph of a line of text recurs alike.
    std::vector<std::uint8_t> lightInAll;
    const auto paintBlock = [&](long first, long end) {
        lightInAll.assign(sourceBytes, 0xff);
        for (long row = first; row < end; ++row) {
            const std::uint8_t* pixels = rowOf(row);
            for (std::size_t byte = 0; byte < sourceBytes; ++byte) {
                lightInAll[byte] &= pixels[byte];
            }
        }
        ForEachDarkRun(lightInAll.data(), image.Width(), [&](int begin, int stop) {
            paintPiece(first, end, false, left + begin, left + stop);
        });
    };

    long blockFirst = -1; // the first row of the rows gathered, not stretched
    for (long row = firstRow; row < endRow;) {
        long end = row + 1;
        while (end < endRow && std::memcmp(rowOf(end), rowOf(row), sourceBytes) == 0) {
            ++end;
        }
        if (end - row >= kStretchedRows) {
            if (blockFirst >= 0) {
                paintBlock(blockFirst, row);
                blockFirst = -1;
            }
            paintPiece(row, end, true, left, left + image.Width());
        } else if (blockFirst < 0) {
            blockFirst = row;
        }
        row = end;
    }
    if (blockFirst >= 0) {
        paintBlock(blockFirst, endRow);
    }
}

void PaintDotLabels(cairo_t* cairo, const LabelPage& page, DotStencils& stencils,
                    TextRasterizer* text, long originX, long originY) {
    const long width = DotPdfSink::DotsOf(page.widthMm, page.dpi);
    const long height = DotPdfSink::DotsOf(page.heightMm, page.dpi);
    for (const LabelContent& label : page.labels) {
        const auto x = static_cast<std::int32_t>(std::lround(label.box.x));
        const auto y = static_cast<std::int32_t>(std::lround(label.box.y));
        std::optional<BarcodeImage> image;
        try {
            image.emplace(static_cast<std::int32_t>(std::lround(label.box.width)),
                          static_cast<std::int32_t>(std::lround(label.box.height)));
        } catch (const std::invalid_argument&) {
            throw std::bad_alloc(); // more dots than an image may have
        }
        RasterizeDrawing(label, x, y, *image, text);
        stencils.Paint(cairo, *image, originX + x, originY + y, width, height);
    }
}

long DotPdfSink::DotsOf(double mm, int dpi) {
    return static_cast<long>(std::ceil(MmToDots(mm, dpi) - 1e-9));
}

bool DotPdfSink::PageFits(double widthMm, double heightMm, int dpi) {
    return dpi > 0 &&
           static_cast<double>(DotsOf(widthMm, dpi)) * static_cast<double>(DotsOf(heightMm, dpi)) <=
               kMaxPageDots;
}

double DotPdfSink::PageHeightPoints(double mm) {
    return std::max(1.0, std::round(mm * kPointsPerMm));
}

DotPdfSink::DotPdfSink(OutputFile& file, std::string title, TextRasterizer* text, long originX,
                       long originY)
    : m_file(file), m_title(std::move(title)), m_text(text), m_originX(originX),
      m_originY(originY) {}

DotPdfSink::~DotPdfSink() = default;

void DotPdfSink::Page(const LabelPage& page) {
    if (page.dpi <= 0 || !PageFits(page.widthMm, page.heightMm, page.dpi)) {
        throw EncodeError("a page of " + FormatMm(page.widthMm, 1) + " x " +
                          FormatMm(page.heightMm, 1) + " mm has too many dots to draw");
    }
    if (!m_document) {
        m_document = std::make_unique<StencilPdf>(m_file, m_title);
    }
    if (!m_stencils || m_dpi != page.dpi) {
        m_stencils = std::make_unique<DotStencils>(*m_document, kPointsPerInch / page.dpi);
        m_dpi = page.dpi;
    }
    m_document->StartPage(page.widthMm * kPointsPerMm, PageHeightPoints(page.heightMm));
    PaintDotLabels(nullptr, page, *m_stencils, m_text, m_originX, m_originY);
    m_document->EndPage();
}

void DotPdfSink::Finish() {
    if (!m_document) {
        throw EncodeError("there are no pages to write");
    }
    m_document->Finish();
    m_document.reset();
}
