#pragma once

#include <QFrame>
#include <QImage>

#include "barcode/BarcodeSurface.h"

// The sunken panel on which the main dialog draws the barcode. It owns an image of its
// client area and is the surface the barcode is drawn on, tinted on and read back from:
// surface (0, 0) is the top-left pixel of the client area, one surface pixel per logical
// pixel. Painting shows the image as it is; only the dialog's repaint changes it.
class BarcodePanel final : public QFrame, public BarcodeSurface {
    Q_OBJECT

public:
    explicit BarcodePanel(QWidget* parent);

    // Sets every pixel of the image to the panel's background colour; the image takes
    // the size of the client area first if it has not yet.
    void Erase();

    const QImage& Image() const { return m_image; }

    void CopyGlyph(int x, int y, const Glyph& glyph) override;
    ColorRef GetPixel(int x, int y) const override;
    void SetPixel(int x, int y, ColorRef color) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Gives the image the size of the client area, keeping what it shows.
    void FitImage();

    QImage m_image; // RGB32, the size of the client area
};
