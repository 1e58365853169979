#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

class BarcodeImage;

// Calls `run(x, y, length)` for each run of set pixels of a cairo 1-bit image surface,
// row by row from the top-left pixel (x, y). The surface must be flushed.
void ForEachSetRun(cairo_surface_t* mask, const std::function<void(int x, int y, int length)>& run);

// The pixels that cairo sets of single glyphs in a 1-bit image without smoothing, each
// glyph kept for reuse: cairo sets the same pixels of a glyph of one font at one size
// whenever its origin lies at the same fraction of a pixel from the grid, moved by the
// whole pixels between. Lines are composed from them much faster than cairo sets them.
// For one thread at a time.
class GlyphDots {
public:
    GlyphDots() = default;
    ~GlyphDots();
    GlyphDots(const GlyphDots&) = delete;
    GlyphDots& operator=(const GlyphDots&) = delete;

    // The pixels of an image that may be darkened: columns [left, right) and rows [top,
    // bottom), counted from its top-left pixel.
    struct Area {
        std::int64_t left = 0, top = 0, right = 0, bottom = 0;
    };

    // Darkens in `image` the pixels within `area` that cairo sets of glyph `index` of `font`
    // drawn with its origin at (x, y) of the image, (0, 0) being the top-left corner of its
    // top-left pixel. Throws EncodeError when cairo cannot set it.
    void Darken(cairo_scaled_font_t* font, unsigned long index, double x, double y,
                const Area& area, BarcodeImage& image);

    // How many glyphs are kept (each at each fraction of a pixel it was drawn at).
    std::size_t Kept() const { return m_glyphs.size(); }

private:
    struct Key {
        cairo_scaled_font_t* font = nullptr; // a reference of its own held while kept
        unsigned long index = 0;
        double phaseX = 0, phaseY = 0; // the origin's fraction of a pixel, in [0, 1)
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    // A run of set pixels, from the pixel of the glyph's origin.
    struct Run {
        std::int32_t x = 0, y = 0, length = 0;
    };
    using Runs = std::vector<Run>;

    // The runs of the glyph at its phase, as cairo sets them.
    static Runs Set(const Key& key);
    // Lets every kept glyph go.
    void LetGo();

    std::unordered_map<Key, Runs, KeyHash> m_glyphs;
};
