#include "DialogUnits.h"

#include <QFontMetrics>
#include <QString>

QFont DialogFont() {
    QFont font(QStringLiteral("MS Sans Serif"), 8);
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}

namespace {

// The average width of the 52 Latin letters, rounded: a font's own average-width field
// varies too much between fonts to keep a layout's proportions.
int AverageCharWidth(const QFontMetrics& metrics) {
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return (letters / 26 + 1) / 2;
}

} // namespace

DialogUnits::DialogUnits(const QFontMetrics& metrics)
    : m_nBaseX(AverageCharWidth(metrics)), m_nBaseY(metrics.height()) {}
