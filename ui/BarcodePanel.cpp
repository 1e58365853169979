#include "BarcodePanel.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>

#include "barcode/Glyph.h"

namespace {

// What reading outside the image gives: every byte set, which counts as white.
constexpr ColorRef kOutside = 0xFFFFFFFF;

ColorRef ColorRefOf(QRgb rgb) {
    return static_cast<ColorRef>(qRed(rgb)) | static_cast<ColorRef>(qGreen(rgb)) << 8 |
           static_cast<ColorRef>(qBlue(rgb)) << 16;
}

QRgb RgbOf(ColorRef color) { return qRgb(RedOf(color), GreenOf(color), BlueOf(color)); }

} // namespace

BarcodePanel::BarcodePanel(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    // A click gives it the focus, for Ctrl+C; Tab passes it by.
    setFocusPolicy(Qt::ClickFocus);
    // The frame and the image together cover every pixel, so nothing behind the panel
    // is painted first, and a repaint of the panel alone never repaints the dialog.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BarcodePanel::Erase() {
    FitImage();
    m_image.fill(palette().color(backgroundRole()));
}

void BarcodePanel::FitImage() {
    const QSize size = contentsRect().size();
    if (m_image.size() == size) {
        return;
    }
    QImage image(size, QImage::Format_RGB32);
    image.fill(palette().color(backgroundRole()));
    QPainter(&image).drawImage(0, 0, m_image);
    m_image = image;
}

bool BarcodePanel::IsEmpty() const {
    const QRgb background = palette().color(backgroundRole()).rgb();
    for (int y = 0; y < m_image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(m_image.constScanLine(y));
        if (!std::all_of(line, line + m_image.width(),
                         [background](QRgb pixel) { return pixel == background; })) {
            return false;
        }
    }
    return true;
}

void BarcodePanel::CopyToClipboard() const {
    if (!IsEmpty()) {
        QGuiApplication::clipboard()->setImage(m_image);
    }
}

void BarcodePanel::CopyGlyph(int x, int y, const Glyph& glyph) {
    const int firstColumn = std::max(0, -x);
    const int endColumn = std::min(kCellWidth, m_image.width() - x);
    const int firstRow = std::max(0, -y);
    const int endRow = std::min(kGlyphHeight, m_image.height() - y);
    for (int r = firstRow; r < endRow; ++r) {
        auto* line = reinterpret_cast<QRgb*>(m_image.scanLine(y + r));
        for (int c = firstColumn; c < endColumn; ++c) {
            line[x + c] = glyph.IsBlack(c, r) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
        }
    }
}

ColorRef BarcodePanel::GetPixel(int x, int y) const {
    return m_image.valid(x, y) ? ColorRefOf(m_image.pixel(x, y)) : kOutside;
}

void BarcodePanel::SetPixel(int x, int y, ColorRef color) {
    if (m_image.valid(x, y)) {
        m_image.setPixel(x, y, RgbOf(color));
    }
}

void BarcodePanel::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    // One image pixel per logical pixel. At a fractional device pixel ratio each device
    // pixel takes the colour of exactly one image pixel: no smoothing blends bars and
    // spaces into grey.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(contentsRect(), m_image);
    if (hasFocus()) {
        // The focus shows on the frame, around the image and never over it.
        painter.setPen(palette().color(QPalette::Highlight));
        painter.drawRect(frameRect().adjusted(0, 0, -1, -1));
    }
}

void BarcodePanel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    FitImage();
}

void BarcodePanel::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* copy =
        menu.addAction(QStringLiteral("Copy Barcode"), this, &BarcodePanel::CopyToClipboard);
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(!IsEmpty());
    if (m_extend) {
        m_extend(menu);
    }
    menu.exec(event->globalPos());
}

void BarcodePanel::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        CopyToClipboard();
        return;
    }
    QFrame::keyPressEvent(event); // passed on to the dialog: Enter, Escape, F1, ...
}

void BarcodePanel::focusInEvent(QFocusEvent* event) {
    QFrame::focusInEvent(event);
    update();
}

void BarcodePanel::focusOutEvent(QFocusEvent* event) {
    QFrame::focusOutEvent(event);
    update();
}
