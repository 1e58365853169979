// Lines, shaped or not, set glyph by glyph from glyphs kept for reuse are pixel for pixel
// what cairo sets of the whole line; a glyph kept at one fraction of a pixel is never reused at
// another.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "output/images/BarcodeImage.h"
#include "output/images/Drawing.h"
#include "platform/cairo/CairoFonts.h"
#include "platform/cairo/CairoText.h"
#include "platform/cairo/GlyphDots.h"
#include "platform/cairo/ShapedText.h"

namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Cairo = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// The dark pixels of an image, row by row from the top, one byte a pixel.
std::vector<std::uint8_t> DarkOf(const BarcodeImage& image) {
    std::vector<std::uint8_t> dark;
    for (int y = 0; y < image.Height(); ++y) {
        const std::uint8_t* row = image.Row(image.Height() - 1 - y);
        for (int x = 0; x < image.Width(); ++x) {
            dark.push_back((row[x / 8] >> (7 - x % 8) & 1) == 0 ? 1 : 0);
        }
    }
    return dark;
}

// The set pixels of a cairo 1-bit surface, the same way, read pixel by pixel.
std::vector<std::uint8_t> SetOf(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<std::uint8_t> set;
    for (int y = 0; y < cairo_image_surface_get_height(surface); ++y) {
        for (int x = 0; x < cairo_image_surface_get_width(surface); ++x) {
            std::uint32_t word = 0;
            std::memcpy(&word, data + y * stride + x / 32 * 4, 4);
            const int bit = std::endian::native == std::endian::little ? x % 32 : 31 - x % 32;
            set.push_back(static_cast<std::uint8_t>(word >> bit & 1));
        }
    }
    return set;
}

// What cairo sets of the whole line in one image, its advance's start and its baseline on
// the whole pixels nearest to where the run puts them, and only within the run's box.
std::vector<std::uint8_t> WholeLine(const TextRun& run, int width, int height) {
    const ShapedLine line(run, true);
    const Surface surface(cairo_image_surface_create(CAIRO_FORMAT_A1, width, height),
                          &cairo_surface_destroy);
    const Cairo cairo(cairo_create(surface.get()), &cairo_destroy);
    if (run.clip) {
        cairo_rectangle(cairo.get(), std::round(run.clip->x), std::round(run.clip->y),
                        std::round(run.clip->x + run.clip->width) - std::round(run.clip->x),
                        std::round(run.clip->y + run.clip->height) - std::round(run.clip->y));
        cairo_clip(cairo.get());
    }
    line.Show(cairo.get(), std::round(run.centreX - line.Advance() / 2), std::round(run.baseline));
    return SetOf(surface.get());
}

// Latin with accents precomposed and combining, kerned pairs, Arabic joined from right to
// left, Hebrew, Greek, digits; at sizes of whole and of parts of pixels, centred on points
// between pixels, whole and cut by a box; set twice over one rasterizer, so that the second
// time every glyph is reused.
TEST(GlyphDots, LinesAsCairoSetsThemWhole) {
    const std::vector<std::string> lines = {
        "Item 2445991898408",
        "AVAWAY Ty fjord",
        "Zo\xC3\xAB Bront\xC3\xAB, Jose\xCC\x81 N\xC3\xBA\xC3\xB1"
        "ez",
        "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 \xD8\xB9\xD9\x84\xD9\x8A\xD9\x83\xD9\x85 42",
        "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1",
    };
    CairoTextRasterizer text;
    for (int pass = 0; pass < 2; ++pass) {
        for (const std::string& line : lines) {
            for (const double size : {12.0, 20.8333, 41.6667}) {
                for (const double centreX : {200.0, 200.5, 201.37}) {
                    for (const bool clipped : {false, true}) {
                        SCOPED_TRACE(line + " at " + std::to_string(size) + ", x " +
                                     std::to_string(centreX) + (clipped ? ", clipped" : ""));
                        TextRun run{line, centreX, 60.4, size, "", true};
                        if (clipped) {
                            run.clip = BarRect{150.4, 40.6, 90, 25};
                        }
                        BarcodeImage image(400, 90);
                        text.Rasterize(run, image);
                        const std::vector<std::uint8_t> dark = DarkOf(image);
                        ASSERT_NE(std::count(dark.begin(), dark.end(), 1), 0);
                        ASSERT_EQ(dark, WholeLine(run, 400, 90));
                    }
                }
            }
        }
    }
}

// What cairo sets of a line that is not shaped (a barcode's text), in DejaVu Sans hinted to
// whole pixels, its advance's start and its baseline on whole pixels.
std::vector<std::uint8_t> WholeUnshapedLine(const TextRun& run, int width, int height) {
    const Surface surface(cairo_image_surface_create(CAIRO_FORMAT_A1, width, height),
                          &cairo_surface_destroy);
    const Cairo cairo(cairo_create(surface.get()), &cairo_destroy);
    const std::unique_ptr<cairo_font_options_t, decltype(&cairo_font_options_destroy)> options(
        cairo_font_options_create(), &cairo_font_options_destroy);
    cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_ON);
    cairo_set_font_face(cairo.get(), FindFontFamily("").face);
    cairo_set_font_size(cairo.get(), run.size);
    cairo_set_font_options(cairo.get(), options.get());
    cairo_text_extents_t extents{};
    cairo_text_extents(cairo.get(), run.text.c_str(), &extents);
    cairo_move_to(cairo.get(), std::round(run.centreX - extents.x_advance / 2),
                  std::round(run.baseline));
    cairo_show_text(cairo.get(), run.text.c_str());
    return SetOf(surface.get());
}

// A barcode's line, not shaped, likewise.
TEST(GlyphDots, UnshapedLinesAsCairoSetsThemWhole) {
    CairoTextRasterizer text;
    for (int pass = 0; pass < 2; ++pass) {
        for (const std::string line : {"*IT-00042*", "2445991898408", "(01)09506000134352"}) {
            for (const double size : {11.0, 17.3, 33.3333}) {
                for (const double centreX : {150.0, 150.5, 151.8}) {
                    SCOPED_TRACE(line + " at " + std::to_string(size) + ", x " +
                                 std::to_string(centreX));
                    const TextRun run{line, centreX, 50.3, size};
                    BarcodeImage image(300, 70);
                    text.Rasterize(run, image);
                    const std::vector<std::uint8_t> dark = DarkOf(image);
                    ASSERT_NE(std::count(dark.begin(), dark.end(), 1), 0);
                    ASSERT_EQ(dark, WholeUnshapedLine(run, 300, 70));
                }
            }
        }
    }
}

// One glyph of DejaVu Sans, not hinted to whole pixels, drawn at four fractions of a pixel
// and at whole pixels apart, through one GlyphDots: each time what cairo sets of it alone
// there. Some fractions set other pixels than others, so a glyph reused at the wrong one
// shows.
TEST(GlyphDots, AGlyphAtEachFractionOfAPixelAsCairoSetsIt) {
    const std::unique_ptr<cairo_font_options_t, decltype(&cairo_font_options_destroy)> options(
        cairo_font_options_create(), &cairo_font_options_destroy);
    cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    cairo_matrix_t size;
    cairo_matrix_init_scale(&size, 23.7, 23.7);
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    const std::unique_ptr<cairo_scaled_font_t, decltype(&cairo_scaled_font_destroy)> font(
        cairo_scaled_font_create(FindFontFamily("").face, &size, &identity, options.get()),
        &cairo_scaled_font_destroy);
    const unsigned long index = [&] {
        cairo_glyph_t* glyphs = nullptr;
        int count = 0;
        cairo_scaled_font_text_to_glyphs(font.get(), 0, 0, "W", 1, &glyphs, &count, nullptr,
                                         nullptr, nullptr);
        const unsigned long found = glyphs[0].index;
        cairo_glyph_free(glyphs);
        return found;
    }();

    GlyphDots dots;
    std::vector<std::vector<std::uint8_t>> byFraction;
    for (const double whole : {10.0, 17.0, 31.0}) {
        for (const double fraction : {0.0, 0.25, 0.5, 0.75}) {
            SCOPED_TRACE(whole + fraction);
            const double x = whole + fraction;
            const double y = 30 + fraction;
            BarcodeImage image(80, 40);
            dots.Darken(font.get(), index, x, y, {0, 0, 80, 40}, image);

            const Surface surface(cairo_image_surface_create(CAIRO_FORMAT_A1, 80, 40),
                                  &cairo_surface_destroy);
            const Cairo cairo(cairo_create(surface.get()), &cairo_destroy);
            cairo_set_scaled_font(cairo.get(), font.get());
            const cairo_glyph_t glyph{index, x, y};
            cairo_show_glyphs(cairo.get(), &glyph, 1);
            ASSERT_EQ(DarkOf(image), SetOf(surface.get()));
            if (whole == 10.0) {
                byFraction.push_back(DarkOf(image));
            }
        }
    }
    EXPECT_EQ(dots.Kept(), 4U) << "each fraction kept once";
    bool differ = false;
    for (std::size_t i = 1; i < byFraction.size(); ++i) {
        differ = differ || byFraction[i] != byFraction[0];
    }
    EXPECT_TRUE(differ) << "cairo set the glyph alike at every fraction: the test shows nothing";
}

} // namespace
