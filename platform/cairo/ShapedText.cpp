#include "ShapedText.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "CairoFonts.h"
#include "output/images/Drawing.h"
#include "output/images/EncodeError.h"

namespace {

// Pango's fonts of every line, made once; Pango's objects are for one thread at a time.
std::mutex& PangoMutex() {
    static std::mutex mutex;
    return mutex;
}

// Pango's fonts, made at the first line and released when the program ends, before
// fontconfig's configuration (which was loaded first): left to the end, what they hold of
// fontconfig's is unreachable, and a leak checker reports it lost.
class FontMapHolder {
public:
    FontMapHolder() : m_map(pango_cairo_font_map_new()) {}
    ~FontMapHolder() { g_object_unref(m_map); }
    FontMapHolder(const FontMapHolder&) = delete;
    FontMapHolder& operator=(const FontMapHolder&) = delete;
    PangoFontMap* Map() const { return m_map; }

private:
    PangoFontMap* m_map;
};

PangoFontMap* FontMap() {
    static const FontMapHolder holder;
    return holder.Map();
}

double FromPango(double units) { return units / PANGO_SCALE; }

// The advance and the ink of a laid out line, in Pango units from the start of its advance
// on its baseline, added up glyph by glyph in 64 bits: Pango's own extents add them up in
// an int, which a line wider than about two million units (some 2,000 wide letters at
// 1000 units an em) overflows.
struct LineExtents {
    std::int64_t advance = 0;
    std::int64_t inkLeft = 0, inkRight = 0, inkTop = 0, inkBottom = 0;
    bool ink = false;
};

LineExtents ExtentsOf(PangoLayoutLine* line) {
    LineExtents extents;
    for (GSList* item = line->runs; item != nullptr; item = item->next) {
        const auto* run = static_cast<const PangoGlyphItem*>(item->data);
        const PangoGlyphString* glyphs = run->glyphs;
        for (int i = 0; i < glyphs->num_glyphs; ++i) {
            const PangoGlyphInfo& glyph = glyphs->glyphs[i];
            PangoRectangle ink{};
            pango_font_get_glyph_extents(run->item->analysis.font, glyph.glyph, &ink, nullptr);
            if (ink.width > 0 && ink.height > 0) {
                const std::int64_t left = extents.advance + glyph.geometry.x_offset + ink.x;
                const std::int64_t top = std::int64_t{glyph.geometry.y_offset} + ink.y;
                const std::int64_t right = left + ink.width;
                const std::int64_t bottom = top + ink.height;
                if (!extents.ink) {
                    extents = {extents.advance, left, right, top, bottom, true};
                } else {
                    extents.inkLeft = std::min(extents.inkLeft, left);
                    extents.inkRight = std::max(extents.inkRight, right);
                    extents.inkTop = std::min(extents.inkTop, top);
                    extents.inkBottom = std::max(extents.inkBottom, bottom);
                }
            }
            extents.advance += glyph.geometry.width;
        }
    }
    return extents;
}

} // namespace

ShapedLine::ShapedLine(const TextRun& run, bool pixels, cairo_t* cairo) {
    const FontFamily& family = FindFontFamily(run.font);
    const std::lock_guard lock(PangoMutex());
    m_context = pango_font_map_create_context(FontMap());
    const std::unique_ptr<cairo_font_options_t, decltype(&cairo_font_options_destroy)> options(
        cairo_font_options_create(), &cairo_font_options_destroy);
    if (pixels) {
        cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_NONE);
        cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_ON);
    } else {
        cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    }
    pango_cairo_context_set_font_options(m_context, options.get());
    pango_context_set_round_glyph_positions(m_context, pixels);
    if (cairo != nullptr) {
        pango_cairo_update_context(cairo, m_context);
    }
    m_layout = pango_layout_new(m_context);
    const std::unique_ptr<PangoFontDescription, decltype(&pango_font_description_free)> font(
        pango_font_description_new(), &pango_font_description_free);
    pango_font_description_set_family(font.get(), family.name.c_str());
    pango_font_description_set_absolute_size(font.get(), run.size * PANGO_SCALE);
    pango_layout_set_font_description(m_layout, font.get());
    pango_layout_set_single_paragraph_mode(m_layout, TRUE);
    pango_layout_set_text(m_layout, run.text.c_str(), static_cast<int>(run.text.size()));

    // One line without a width to fill starts at the layout's left edge.
    m_baseline = FromPango(pango_layout_get_baseline(m_layout));
    const LineExtents extents = ExtentsOf(pango_layout_get_line_readonly(m_layout, 0));
    m_advance = FromPango(static_cast<double>(extents.advance));
    if (extents.ink) {
        m_inkLeft = FromPango(static_cast<double>(extents.inkLeft));
        m_inkRight = FromPango(static_cast<double>(extents.inkRight));
        m_inkTop = FromPango(static_cast<double>(extents.inkTop));
        m_inkBottom = FromPango(static_cast<double>(extents.inkBottom));
    }
}

ShapedLine::~ShapedLine() {
    const std::lock_guard lock(PangoMutex());
    g_object_unref(m_layout);
    g_object_unref(m_context);
}

double ShapedLine::CentredWidth() const {
    const double half = m_advance / 2;
    if (m_inkRight <= m_inkLeft) {
        return m_advance;
    }
    return 2 * std::max({half, half - m_inkLeft, m_inkRight - half});
}

void ShapedLine::Show(cairo_t* cairo, double x, double baseline) const {
    const std::lock_guard lock(PangoMutex());
    cairo_move_to(cairo, x, baseline - m_baseline);
    pango_cairo_show_layout(cairo, m_layout);
    if (const cairo_status_t status = cairo_status(cairo)) {
        throw EncodeError(std::string("cairo cannot set the text: ") +
                          cairo_status_to_string(status));
    }
}

std::optional<std::vector<ShapedLine::PlacedGlyph>> ShapedLine::Glyphs() const {
    const std::lock_guard lock(PangoMutex());
    std::vector<PlacedGlyph> placed;
    std::int64_t advance = 0; // as in ExtentsOf: the line starts at the layout's left edge
    const PangoLayoutLine* line = pango_layout_get_line_readonly(m_layout, 0);
    for (GSList* item = line->runs; item != nullptr; item = item->next) {
        const auto* run = static_cast<const PangoGlyphItem*>(item->data);
        PangoFont* font = run->item->analysis.font;
        cairo_scaled_font_t* scaled = font != nullptr && PANGO_IS_CAIRO_FONT(font)
                                          ? pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font))
                                          : nullptr;
        const PangoGlyphString* glyphs = run->glyphs;
        for (int i = 0; i < glyphs->num_glyphs; ++i) {
            const PangoGlyphInfo& glyph = glyphs->glyphs[i];
            if (glyph.glyph != PANGO_GLYPH_EMPTY) {
                if (scaled == nullptr || (glyph.glyph & PANGO_GLYPH_UNKNOWN_FLAG) != 0) {
                    return std::nullopt;
                }
                placed.push_back({scaled, glyph.glyph,
                                  FromPango(static_cast<double>(advance + glyph.geometry.x_offset)),
                                  FromPango(glyph.geometry.y_offset)});
            }
            advance += glyph.geometry.width;
        }
    }
    return placed;
}

namespace {

// The lines laid out at whole pixels last asked for, the oldest let go first.
class PixelLines {
public:
    std::shared_ptr<const ShapedLine> Find(const TextRun& run) {
        std::string key = run.text;
        key += '\0';
        key += run.font;
        key += '\0';
        key.append(reinterpret_cast<const char*>(&run.size), sizeof run.size);
        const std::lock_guard lock(m_mutex);
        if (const auto found = m_lines.find(key); found != m_lines.end()) {
            return found->second;
        }
        auto line = std::make_shared<const ShapedLine>(run, true);
        if (m_order.size() >= kKeptLines) {
            m_lines.erase(m_order.front());
            m_order.pop_front();
        }
        m_lines.emplace(key, line);
        m_order.push_back(std::move(key));
        return line;
    }

private:
    // More than the lines of a page of labels, each measured at a few sizes.
    static constexpr std::size_t kKeptLines = 256;
    std::mutex m_mutex;
    std::unordered_map<std::string, std::shared_ptr<const ShapedLine>> m_lines;
    std::deque<std::string> m_order; // the keys, oldest first
};

} // namespace

std::shared_ptr<const ShapedLine> PixelLine(const TextRun& run) {
    // Pango's fonts are made before the lines, so that the lines are let go first.
    FontMap();
    static PixelLines lines;
    return lines.Find(run);
}
