#pragma once

#include "barcode/MemorySurface.h"
#include "output/BarcodePanelAccess.h"

class CCode39Symbol;

// The dialog's panel without a window: a white in-memory surface just large enough for
// the symbol, which every repaint fills, draws on and tints as the dialog's paint does.
class CliPanel final : public BarcodePanelAccess {
public:
    CliPanel(const CCode39Symbol& symbol, BarColor color);

    std::int32_t SymbolLength() const override;
    const BarcodeSurface& PanelSurface() override { return m_surface; }
    void Repaint() override;
    BarColor ReadBarColor() override { return m_color; }

private:
    const CCode39Symbol& m_symbol;
    BarColor m_color;
    MemorySurface m_surface;
};
