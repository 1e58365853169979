#pragma once

#include <optional>
#include <string>
#include <vector>

// A picture of filled rectangles and lines of text, all in one unit of its own: the pixels
// of the glyphs, the narrow bar, image pixels, printer dots or millimetres. Every barcode
// becomes one before any format sees it, and every writer places it in its own unit. y is
// counted down from the top.

// A filled rectangle: a bar, or a run of dark pixels of the glyphs.
struct BarRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    friend bool operator==(const BarRect&, const BarRect&) = default;
};

// A line of text, set in a font family (DejaVu Sans unless another is named) and centred on
// a point of its baseline: glyph by glyph, as a barcode's own line of its code, or shaped,
// as a whole (letters joined, accents placed, each script in its own direction, kerned), as
// labels' lines of text in any script.
struct TextRun {
    std::string text;   // UTF-8
    double centreX = 0; // the middle of the line's advance
    double baseline = 0;
    double size = 0;       // the font's size, its em, in the drawing's unit
    std::string font = {}; // the family; empty for DejaVu Sans
    bool shaped = false;
    // The box the line's ink is drawn in, none of it outside (the box of a label's line);
    // unset: the whole ink. PDF pages and 1-bit images keep to it.
    std::optional<BarRect> clip = {};
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

struct Drawing {
    std::vector<BarRect> bars;
    std::vector<TextRun> texts;
};

// Moves a line of text, and its box, by (dx, dy).
inline void Shift(TextRun& run, double dx, double dy) {
    run.centreX += dx;
    run.baseline += dy;
    if (run.clip) {
        run.clip->x += dx;
        run.clip->y += dy;
    }
}

// Moves everything drawn by (dx, dy).
inline void Shift(Drawing& drawing, double dx, double dy) {
    for (BarRect& bar : drawing.bars) {
        bar.x += dx;
        bar.y += dy;
    }
    for (TextRun& run : drawing.texts) {
        Shift(run, dx, dy);
    }
}
