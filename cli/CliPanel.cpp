#include "CliPanel.h"

#include "barcode/CCode39Symbol.h"
#include "barcode/Geometry.h"
#include "barcode/TintBars.h"

CliPanel::CliPanel(const CCode39Symbol& symbol, BarColor color)
    : m_symbol(symbol), m_color(color),
      m_surface(kCellWidth * symbol.Length(), kTopRow + kGlyphHeight, kWhite) {}

std::int32_t CliPanel::SymbolLength() const { return m_symbol.Length(); }

void CliPanel::Repaint() {
    m_surface = MemorySurface(m_surface.Width(), m_surface.Height(), kWhite);
    m_symbol.Draw(m_surface);
    TintBars(m_surface, m_symbol.Length(), m_color);
}
