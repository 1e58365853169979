/*
 * Composes text in a 1-bit image from glyphs that cairo sets once and that are then reused as runs
 * of pixels. Darken splits a glyph's origin into whole pixels and a fraction, and looks the glyph
 * up by font, index and fraction. On a miss, Set draws it into a small mask, which ForEachSetRun
 * reads back as runs counted from the origin's pixel. Adding the whole pixels then places the same
 * runs anywhere. The map holds a font reference for each entry, which LetGo gives back.
 */
#include "GlyphDots.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "output/images/BarcodeImage.h"
#include "output/images/EncodeError.h"

namespace {

// The most glyphs kept; past it they are let go, so that a run's memory stays flat even in
// a font with more glyphs than a run of labels uses.
constexpr std::size_t kKeptGlyphs = 4096;

[[noreturn]] void ThrowCairo(cairo_status_t status) {
    throw EncodeError(std::string("cairo cannot set the text: ") + cairo_status_to_string(status));
}

} // namespace

void ForEachSetRun(cairo_surface_t* mask,
                   const std::function<void(int x, int y, int length)>& run) {
    // cairo's 1-bit pixels are packed into 32-bit words in the machine's byte order, the
    // first pixel in the word's lowest bit on a little-endian machine, its highest on a
    // big-endian one.
    const unsigned char* data = cairo_image_surface_get_data(mask);
    const int stride = cairo_image_surface_get_stride(mask);
    const int width = cairo_image_surface_get_width(mask);
    const int height = cairo_image_surface_get_height(mask);
    // Pixel 37 of a row lies in the word at byte 4, at bit 5 on a little-endian machine and bit 26
    // on a big-endian one.
    const auto set = [&](int x, int y) {
        std::uint32_t word = 0;
        std::memcpy(&word, data + static_cast<std::ptrdiff_t>(y) * stride + x / 32 * 4, 4);
        const int bit = std::endian::native == std::endian::little ? x % 32 : 31 - x % 32;
        return (word >> bit & 1) != 0;
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width;) {
            if (!set(x, y)) {
                ++x;
                continue;
            }
            const int begin = x;
            // The width check ends a run at the image's edge, before the padding bits of the last
            // word.
            while (x < width && set(x, y)) {
                ++x;
            }
            run(begin, y, x - begin);
        }
    }
}

GlyphDots::~GlyphDots() { LetGo(); }

void GlyphDots::LetGo() {
    for (const auto& [key, runs] : m_glyphs) {
        // Gives back the one reference Darken took for this entry; the keys may point to freed
        // fonts until the map is cleared.
        cairo_scaled_font_destroy(key.font);
    }
    m_glyphs.clear();
}

std::size_t GlyphDots::KeyHash::operator()(const Key& key) const {
    std::size_t hash = std::hash<const void*>()(key.font);
    for (const std::size_t part :
         {std::hash<unsigned long>()(key.index), std::hash<double>()(key.phaseX),
          std::hash<double>()(key.phaseY)}) {
        hash ^= part + 0x9e3779b97f4a7c15U + (hash << 6) + (hash >> 2);
    }
    return hash;
}

GlyphDots::Runs GlyphDots::Set(const Key& key) {
    cairo_glyph_t glyph{key.index, 0, 0};
    cairo_text_extents_t extents{};
    cairo_scaled_font_glyph_extents(key.font, &glyph, 1, &extents);
    if (const cairo_status_t status = cairo_scaled_font_status(key.font)) {
        ThrowCairo(status);
    }
    // The empty result is kept like any other, so a space is measured just once.
    if (extents.width <= 0 || extents.height <= 0) {
        return {}; // a blank
    }
    // The origin whole pixels into a mask that holds the ink with a pixel to spare all
    // round, at the glyph's phase.
    const double shiftX = 1 - std::floor(extents.x_bearing);
    const double shiftY = 1 - std::floor(extents.y_bearing);
    const auto width =
        static_cast<int>(std::ceil(shiftX + 1 + extents.x_bearing + extents.width) + 1);
    const auto height =
        static_cast<int>(std::ceil(shiftY + 1 + extents.y_bearing + extents.height) + 1);
    const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> mask(
        cairo_image_surface_create(CAIRO_FORMAT_A1, width, height), &cairo_surface_destroy);
    const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cairo(cairo_create(mask.get()),
                                                                   &cairo_destroy);
    cairo_set_scaled_font(cairo.get(), key.font);
    glyph.x = shiftX + key.phaseX;
    glyph.y = shiftY + key.phaseY;
    cairo_show_glyphs(cairo.get(), &glyph, 1);
    cairo_surface_flush(mask.get());
    // One check is enough, since a context made on a failed surface carries that surface's error
    // and ignores further drawing.
    if (const cairo_status_t status = cairo_status(cairo.get())) {
        ThrowCairo(status);
    }
    Runs runs;
    ForEachSetRun(mask.get(), [&](int x, int y, int length) {
        runs.push_back(
            {x - static_cast<std::int32_t>(shiftX), y - static_cast<std::int32_t>(shiftY), length});
    });
    return runs;
}

void GlyphDots::Darken(cairo_scaled_font_t* font, unsigned long index, double x, double y,
                       const Area& area, BarcodeImage& image) {
    // Floor, not truncation, keeps the phase in [0, 1) left of the image too: -0.25 is pixel -1
    // with phase 0.75.
    const double pixelX = std::floor(x);
    const double pixelY = std::floor(y);
    const Key key{font, index, x - pixelX, y - pixelY};
    auto found = m_glyphs.find(key);
    if (found == m_glyphs.end()) {
        // Set comes before any change to the map, so a glyph that cannot be set leaves the kept
        // ones as they were.
        Runs runs = Set(key);
        if (m_glyphs.size() >= kKeptGlyphs) {
            LetGo();
        }
        found = m_glyphs.emplace(key, std::move(runs)).first;
        // Taken only once the entry exists, to match its release in LetGo. While it is held, no
        // new font can get this address and match the old key.
        cairo_scaled_font_reference(font);
    }
    const auto originX = static_cast<std::int64_t>(pixelX);
    const auto originY = static_cast<std::int64_t>(pixelY);
    for (const Run& run : found->second) {
        const std::int64_t row = originY + run.y;
        if (row < area.top || row >= area.bottom) {
            continue;
        }
        // A run of 5 pixels from column 8, in an area that starts at column 10, darkens the 3
        // pixels from column 10.
        const std::int64_t from = std::max(area.left, originX + run.x);
        const std::int64_t to = std::min(area.right, originX + run.x + run.length);
        if (from < to) {
            image.Darken(from, row, to - from, 1);
        }
    }
}
