#pragma once

#include <cairo.h>
#include <pango/pango.h>

#include <memory>
#include <optional>
#include <vector>

struct TextRun;

// A line of text laid out as a whole by Pango: shaped (letters joined, accents placed), each
// run of a script in its own direction, kerned, in the run's family alone as fontconfig
// finds it (CairoFonts.h), so that it is right in any script that the family has. Lengths
// are in the run's unit, from the left end of the line's advance on its baseline.
class ShapedLine {
public:
    // Laid out as outlines (a PDF's text: no hinting, positions unrounded), for drawing on
    // `cairo` in its current unit when given; or, with `pixels`, at whole pixels as a 1-bit
    // image shows it (no smoothing, advances hinted to whole pixels). Throws EncodeError
    // when the font cannot be had.
    ShapedLine(const TextRun& run, bool pixels, cairo_t* cairo = nullptr);
    ~ShapedLine();
    ShapedLine(const ShapedLine&) = delete;
    ShapedLine& operator=(const ShapedLine&) = delete;

    double Advance() const { return m_advance; }
    // The ink's box: left and right of the line's start, top and bottom below the baseline
    // (top negative); all 0 for a line without ink.
    double InkLeft() const { return m_inkLeft; }
    double InkRight() const { return m_inkRight; }
    double InkTop() const { return m_inkTop; }
    double InkBottom() const { return m_inkBottom; }

    // The width the line takes centred on the middle of its advance: twice the farther of
    // the advance's and the ink's ends from it.
    double CentredWidth() const;

    // Draws the line in cairo's current source, its advance starting at `x`, its baseline
    // at `baseline`.
    void Show(cairo_t* cairo, double x, double baseline) const;

    // A glyph as Show draws it: its font (the line's, valid while the line is) and its
    // origin from the start of the line's advance on its baseline.
    struct PlacedGlyph {
        cairo_scaled_font_t* font = nullptr;
        unsigned long index = 0;
        double x = 0, y = 0;
    };
    // The glyphs that Show draws, in the order it draws them; none when Show draws more
    // than glyphs (the box of a character that no font has).
    std::optional<std::vector<PlacedGlyph>> Glyphs() const;

private:
    PangoContext* m_context = nullptr;
    PangoLayout* m_layout = nullptr;
    double m_advance = 0;
    double m_baseline = 0; // the baseline below the layout's top
    double m_inkLeft = 0, m_inkRight = 0, m_inkTop = 0, m_inkBottom = 0;
};

// The line laid out at whole pixels (ShapedLine(run, true)), shared by every caller that
// asks for the same text in the same family at the same size while it is among the last
// lines asked for: a run of labels measures each line before it sets it. Safe to call from
// several threads at once. Throws what ShapedLine throws.
std::shared_ptr<const ShapedLine> PixelLine(const TextRun& run);
