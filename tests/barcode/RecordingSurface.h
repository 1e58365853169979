#pragma once

#include <map>
#include <utility>
#include <vector>

#include "barcode/BarcodeSurface.h"
#include "barcode/Glyph.h"
#include "barcode/MemorySurface.h"

// A BarcodeSurface that keeps its pixels in a MemorySurface and records every call made
// to it: the order of the pixel reads, how often each pixel was read and written, and
// the glyphs copied.
class RecordingSurface final : public BarcodeSurface {
public:
    using Point = std::pair<int, int>; // x, y

    struct GlyphCopy {
        int x;
        int y;
        char character;
        friend bool operator==(const GlyphCopy&, const GlyphCopy&) = default;
    };

    RecordingSurface(int width, int height, ColorRef fill) : m_pixels(width, height, fill) {}

    void CopyGlyph(int x, int y, const Glyph& glyph) override {
        m_copies.push_back({x, y, glyph.Character()});
        m_pixels.CopyGlyph(x, y, glyph);
    }

    ColorRef GetPixel(int x, int y) const override {
        m_readOrder.emplace_back(x, y);
        ++m_reads[{x, y}];
        return m_pixels.GetPixel(x, y);
    }

    void SetPixel(int x, int y, ColorRef color) override {
        ++m_writes[{x, y}];
        m_pixels.SetPixel(x, y, color);
    }

    // Sets a pixel without recording it, to prepare the surface.
    void Preset(int x, int y, ColorRef color) { m_pixels.SetPixel(x, y, color); }
    ColorRef Peek(int x, int y) const { return m_pixels.GetPixel(x, y); }

    const std::vector<Point>& ReadOrder() const { return m_readOrder; }
    const std::map<Point, int>& Reads() const { return m_reads; }
    const std::map<Point, int>& Writes() const { return m_writes; }
    const std::vector<GlyphCopy>& Copies() const { return m_copies; }

private:
    MemorySurface m_pixels;
    mutable std::vector<Point> m_readOrder;
    mutable std::map<Point, int> m_reads;
    std::map<Point, int> m_writes;
    std::vector<GlyphCopy> m_copies;
};
