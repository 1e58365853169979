#include "CCode39Symbol.h"

#include "BarcodeSurface.h"
#include "Glyph.h"

void CCode39Symbol::SetText(const char* code) {
    int n = 0;
    while (n < kMaxDigits && code[n] != '\0') {
        ++n;
    }
    int length = 0;
    if (m_bAsterisks) {
        m_szText[length++] = '*';
    }
    for (int i = 0; i < n; ++i) {
        m_szText[length++] = code[i];
    }
    if (m_bAsterisks) {
        m_szText[length++] = '*';
    }
    m_szText[length] = '\0';
    m_nLength = length;
}

void CCode39Symbol::Draw(BarcodeSurface& surface) const {
    int x = 0;
    for (int i = 0; i < m_nLength; ++i, x += kCellWidth) {
        if (const Glyph* glyph = FindGlyph(m_szText[i])) {
            surface.CopyGlyph(x, kTopRow, *glyph);
        }
    }
}
