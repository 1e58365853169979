#include "CairoText.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "CairoFonts.h"
#include "GlyphDots.h"
#include "ShapedText.h"
#include "output/images/BarcodeImage.h"
#include "output/images/Drawing.h"
#include "output/images/EncodeError.h"

namespace {

[[noreturn]] void ThrowCairo(cairo_status_t status) {
    throw EncodeError(std::string("cairo cannot set the text: ") + cairo_status_to_string(status));
}

using FontOptions = std::unique_ptr<cairo_font_options_t, decltype(&cairo_font_options_destroy)>;

using ScaledFont = std::unique_ptr<cairo_scaled_font_t, decltype(&cairo_scaled_font_destroy)>;

// The run's font at its size, for a surface of whole pixels: set without smoothing, the
// glyphs and their advances hinted to the pixels.
ScaledFont PixelFont(const TextRun& run) {
    cairo_font_face_t* face = FindFontFamily(run.font).face;
    const FontOptions options(cairo_font_options_create(), &cairo_font_options_destroy);
    cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_ON);
    cairo_matrix_t size;
    cairo_matrix_init_scale(&size, run.size, run.size);
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    ScaledFont font(cairo_scaled_font_create(face, &size, &identity, options.get()),
                    &cairo_scaled_font_destroy);
    if (const cairo_status_t status = cairo_scaled_font_status(font.get())) {
        ThrowCairo(status);
    }
    return font;
}

// The extents of the run's text in a scaled font; throws when cairo cannot give them.
cairo_text_extents_t Extents(cairo_scaled_font_t* font, const std::string& text) {
    cairo_text_extents_t extents{};
    cairo_scaled_font_text_extents(font, text.c_str(), &extents);
    if (const cairo_status_t status = cairo_scaled_font_status(font)) {
        ThrowCairo(status);
    }
    return extents;
}

// Runs `show` with cairo clipped to the run's box when the ink, from (left, top) to
// (right, bottom), reaches out of it; else as it is, so that a line inside its box is
// drawn without a clip.
template <class Show>
void ShowInBox(cairo_t* cairo, const TextRun& run, double left, double top, double right,
               double bottom, Show&& show) {
    const std::optional<BarRect>& box = run.clip;
    if (!box || (left >= box->x && top >= box->y && right <= box->x + box->width &&
                 bottom <= box->y + box->height)) {
        show();
        return;
    }
    cairo_save(cairo);
    cairo_rectangle(cairo, box->x, box->y, box->width, box->height);
    cairo_clip(cairo);
    show();
    cairo_restore(cairo);
}

} // namespace

void CheckTextFont(const std::string& family) { FindFontFamily(family); }

void ShowTextRun(cairo_t* cairo, const TextRun& run) {
    if (run.shaped) {
        const ShapedLine line(run, false, cairo);
        const double x = run.centreX - line.Advance() / 2;
        ShowInBox(cairo, run, x + line.InkLeft(), run.baseline + line.InkTop(), x + line.InkRight(),
                  run.baseline + line.InkBottom(), [&] { line.Show(cairo, x, run.baseline); });
        return;
    }
    cairo_font_face_t* face = FindFontFamily(run.font).face;
    const FontOptions options(cairo_font_options_create(), &cairo_font_options_destroy);
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    cairo_save(cairo);
    cairo_set_font_face(cairo, face);
    cairo_set_font_size(cairo, run.size);
    cairo_set_font_options(cairo, options.get());
    cairo_text_extents_t extents{};
    cairo_text_extents(cairo, run.text.c_str(), &extents);
    const double x = run.centreX - extents.x_advance / 2;
    ShowInBox(cairo, run, x + extents.x_bearing, run.baseline + extents.y_bearing,
              x + extents.x_bearing + extents.width,
              run.baseline + extents.y_bearing + extents.height, [&] {
                  cairo_move_to(cairo, x, run.baseline);
                  cairo_show_text(cairo, run.text.c_str());
              });
    cairo_restore(cairo);
    if (const cairo_status_t status = cairo_status(cairo)) {
        ThrowCairo(status);
    }
}

namespace {

// Darkens in `image` the pixels that `draw(cairo, x, y)` sets in a 1-bit mask of width x
// height pixels whose top-left pixel is the image's (left, top), (x, y) being that pixel.
template <class Draw>
void SetMaskInk(std::int64_t left, std::int64_t top, int width, int height, Draw& draw,
                BarcodeImage& image) {
    const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> mask(
        cairo_image_surface_create(CAIRO_FORMAT_A1, width, height), &cairo_surface_destroy);
    const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cairo(cairo_create(mask.get()),
                                                                   &cairo_destroy);
    draw(cairo.get(), static_cast<double>(left), static_cast<double>(top));
    cairo_surface_flush(mask.get());
    if (const cairo_status_t status = cairo_status(cairo.get())) {
        ThrowCairo(status);
    }

    ForEachSetRun(mask.get(),
                  [&](int x, int y, int length) { image.Darken(left + x, top + y, length, 1); });
}

// The longest side of a cairo image surface, in pixels.
constexpr std::int64_t kMaxMaskSide = 32767;

// Darkens in `image` the pixels of the run's ink that `draw(cairo, x, y)` sets, the ink
// lying within the width x height pixels from the image's (left, top) and drawn with the
// image's pixel (x, y) at cairo's origin: only what lies in the run's box, in masks of at
// most kMaxMaskSide pixels a side laid side by side (the glyphs' pixels the same whatever
// whole pixel a mask starts at).
// The pixels of an image that the run's ink, lying within the width x height pixels from
// (left, top), may darken: those in the run's box.
GlyphDots::Area InkArea(const TextRun& run, std::int64_t left, std::int64_t top, std::int64_t width,
                        std::int64_t height) {
    GlyphDots::Area area{left, top, left + width, top + height};
    if (const std::optional<BarRect>& box = run.clip) {
        area.left = std::max<std::int64_t>(area.left, std::llround(box->x));
        area.top = std::max<std::int64_t>(area.top, std::llround(box->y));
        area.right = std::min<std::int64_t>(area.right, std::llround(box->x + box->width));
        area.bottom = std::min<std::int64_t>(area.bottom, std::llround(box->y + box->height));
    }
    return area;
}

// Darkens in `image` the pixels of the run's ink that `draw(cairo, x, y)` sets, the ink
// lying within the width x height pixels from the image's (left, top) and drawn with the
// image's pixel (x, y) at cairo's origin: only what lies in the run's box, in masks of at
// most kMaxMaskSide pixels a side laid side by side (the glyphs' pixels the same whatever
// whole pixel a mask starts at).
template <class Draw>
void SetInk(const TextRun& run, std::int64_t left, std::int64_t top, std::int64_t width,
            std::int64_t height, Draw&& draw, BarcodeImage& image) {
    const GlyphDots::Area area = InkArea(run, left, top, width, height);
    for (std::int64_t y = area.top; y < area.bottom; y += kMaxMaskSide) {
        for (std::int64_t x = area.left; x < area.right; x += kMaxMaskSide) {
            SetMaskInk(x, y, static_cast<int>(std::min(kMaxMaskSide, area.right - x)),
                       static_cast<int>(std::min(kMaxMaskSide, area.bottom - y)), draw, image);
        }
    }
}

// Lines whose ink is at most this many pixels high and wide are composed of their glyphs'
// pixels, each glyph set once (GlyphDots); larger ones, seldom drawn, are set whole.
constexpr std::int64_t kMaxComposedSide = 4096;

// A shaped run set at whole pixels: its advance's start and its baseline on whole pixels.
void RasterizeShaped(const TextRun& run, GlyphDots& glyphs, BarcodeImage& image) {
    const std::shared_ptr<const ShapedLine> shaped = PixelLine(run);
    const ShapedLine& line = *shaped;
    if (line.InkRight() <= line.InkLeft()) {
        return; // blanks only: nothing to set
    }
    const double penX = std::round(run.centreX - line.Advance() / 2);
    const double penY = std::round(run.baseline);
    // The ink in a mask a pixel larger all round.
    const auto left = static_cast<std::int64_t>(std::floor(penX + line.InkLeft())) - 1;
    const auto top = static_cast<std::int64_t>(std::floor(penY + line.InkTop())) - 1;
    const auto width = static_cast<std::int64_t>(std::ceil(line.InkRight() - line.InkLeft())) + 3;
    const auto height = static_cast<std::int64_t>(std::ceil(line.InkBottom() - line.InkTop())) + 3;
    if (width <= kMaxComposedSide && height <= kMaxComposedSide) {
        if (const auto placed = line.Glyphs()) {
            const GlyphDots::Area area = InkArea(run, left, top, width, height);
            for (const ShapedLine::PlacedGlyph& glyph : *placed) {
                glyphs.Darken(glyph.font, glyph.index, penX + glyph.x, penY + glyph.y, area, image);
            }
            return;
        }
    }
    SetInk(
        run, left, top, width, height,
        [&](cairo_t* mask, double x, double y) { line.Show(mask, penX - x, penY - y); }, image);
}

} // namespace

void CairoTextRasterizer::Rasterize(const TextRun& run, BarcodeImage& image) {
    const std::lock_guard lock(m_mutex);
    if (run.shaped) {
        RasterizeShaped(run, m_glyphs, image);
        return;
    }
    const ScaledFont font = PixelFont(run);
    const cairo_text_extents_t extents = Extents(font.get(), run.text);
    if (extents.width <= 0 || extents.height <= 0) {
        return; // blanks only: nothing to set
    }
    // The pen on whole pixels; the glyphs' ink in a mask a pixel larger all round.
    const double penX = std::round(run.centreX - extents.x_advance / 2);
    const double penY = std::round(run.baseline);
    const auto left = static_cast<std::int64_t>(std::floor(penX + extents.x_bearing)) - 1;
    const auto top = static_cast<std::int64_t>(std::floor(penY + extents.y_bearing)) - 1;
    const auto width = static_cast<std::int64_t>(std::ceil(extents.width)) + 3;
    const auto height = static_cast<std::int64_t>(std::ceil(extents.height)) + 3;
    if (width <= kMaxComposedSide && height <= kMaxComposedSide) {
        // The glyphs where cairo_show_text puts them.
        cairo_glyph_t* glyphs = nullptr;
        int count = 0;
        if (const cairo_status_t status = cairo_scaled_font_text_to_glyphs(
                font.get(), penX, penY, run.text.c_str(), static_cast<int>(run.text.size()),
                &glyphs, &count, nullptr, nullptr, nullptr)) {
            ThrowCairo(status);
        }
        const std::unique_ptr<cairo_glyph_t, decltype(&cairo_glyph_free)> owned(glyphs,
                                                                                &cairo_glyph_free);
        const GlyphDots::Area area = InkArea(run, left, top, width, height);
        for (int i = 0; i < count; ++i) {
            m_glyphs.Darken(font.get(), glyphs[i].index, glyphs[i].x, glyphs[i].y, area, image);
        }
        return;
    }
    SetInk(
        run, left, top, width, height,
        [&](cairo_t* mask, double x, double y) {
            cairo_set_scaled_font(mask, font.get());
            cairo_move_to(mask, penX - x, penY - y);
            cairo_show_text(mask, run.text.c_str());
        },
        image);
}

double CairoTextMeasure::CentredWidth(const TextRun& run, bool pixels) {
    if (pixels) {
        return PixelLine(run)->CentredWidth();
    }
    // Outlines at a size large enough that nothing of the font's is rounded, scaled.
    constexpr double kOutlineSize = 1000;
    TextRun large = run;
    large.size = kOutlineSize;
    return ShapedLine(large, false).CentredWidth() * run.size / kOutlineSize;
}

bool CairoTextMeasure::Covers(const std::string& font, std::string_view text) {
    return !FirstMissingCharacter(FindFontFamily(font), text);
}
