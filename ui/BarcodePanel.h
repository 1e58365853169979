#pragma once

#include <QFrame>
#include <QImage>
#include <functional>

#include "barcode/BarcodeSurface.h"

class QMenu;

// The sunken panel on which the main dialog draws the barcode. It owns an image of its
// client area and is the surface the barcode is drawn on, tinted on and read back from:
// surface (0, 0) is the top-left pixel of the client area, one surface pixel per logical
// pixel. Painting shows the image as it is; only the dialog's repaint changes it.
//
// Its context menu and Ctrl+C, while a click has given it the focus (it is no tab stop),
// copy the image to the clipboard.
class BarcodePanel final : public QFrame, public BarcodeSurface {
    Q_OBJECT

public:
    explicit BarcodePanel(QWidget* parent);

    // Sets every pixel of the image to the panel's background colour; the image takes
    // the size of the client area first if it has not yet.
    void Erase();

    const QImage& Image() const { return m_image; }

    // Whether the image shows nothing but the panel's background.
    bool IsEmpty() const;

    // Puts the image, as the panel shows it, on the clipboard; nothing when it is empty.
    void CopyToClipboard() const;

    // Adds entries to the panel's context menu after "Copy Barcode".
    void SetMenuExtension(std::function<void(QMenu&)> extend) { m_extend = std::move(extend); }

    void CopyGlyph(int x, int y, const Glyph& glyph) override;
    ColorRef GetPixel(int x, int y) const override;
    void SetPixel(int x, int y, ColorRef color) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Gives the image the size of the client area, keeping what it shows.
    void FitImage();

    QImage m_image; // RGB32, the size of the client area
    std::function<void(QMenu&)> m_extend;
};
