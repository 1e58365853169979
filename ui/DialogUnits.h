#pragma once

#include <QFont>
#include <QRect>

class QFontMetrics;

// The dialogs' font: 8 points, sans-serif, normal weight.
QFont DialogFont();

// Converts dialog units to pixels with the metrics of a dialog's font: a horizontal unit
// is a quarter of the average character width, a vertical unit an eighth of the height,
// so a layout keeps its design at any font and scale.
class DialogUnits {
public:
    explicit DialogUnits(const QFontMetrics& metrics);

    // Rounded to the nearest pixel, halves up.
    int X(int units) const { return (units * m_nBaseX + 2) / 4; }
    int Y(int units) const { return (units * m_nBaseY + 4) / 8; }
    QRect Rect(int x, int y, int width, int height) const {
        return QRect(X(x), Y(y), X(width), Y(height));
    }

private:
    int m_nBaseX; // average character width in pixels
    int m_nBaseY; // character height in pixels
};
