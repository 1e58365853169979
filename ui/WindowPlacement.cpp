#include "WindowPlacement.h"

#include <QEvent>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QShowEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace {

// A window with its frame as the window system has last told it. QWidget keeps the frame
// it was told of at its last move; its QWindow asks again once the window manager has
// said more, as when it has framed the window.
QRect FrameOf(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    return handle != nullptr ? handle->frameGeometry() : window.frameGeometry();
}

void Centre(QWidget& dialog) {
    QWindow* window = dialog.windowHandle();
    if (window == nullptr) {
        return;
    }
    const QWidget* parent = dialog.parentWidget();
    const QRect area =
        parent != nullptr ? FrameOf(*parent->window()) : dialog.screen()->availableGeometry();
    const QMargins margins = window->frameMargins();
    const QSize frame = dialog.size().grownBy(margins);
    const QPoint corner(area.x() + (area.width() - frame.width()) / 2,
                        area.y() + (area.height() - frame.height()) / 2);
    const QPoint place(std::max(corner.x(), area.x()), std::max(corner.y(), area.y()));
    // The window inside the frame is placed, with the margins the window has just been
    // told (QWidget::move would add those the widget saw last): a window manager puts a
    // window where it is asked. Neither a place nor a size of the user's own: the next
    // opening centres the dialog again.
    const bool resized = dialog.testAttribute(Qt::WA_Resized);
    dialog.setGeometry(QRect(place + QPoint(margins.left(), margins.top()), dialog.size()));
    dialog.setAttribute(Qt::WA_Resized, resized);
    dialog.setAttribute(Qt::WA_Moved, false);
}

// Centres the dialog once more when its window is first exposed, by which time a window
// manager has framed it and said how wide the frame is; then removes itself. Hiding the
// dialog before that ends it as well.
class CentreWhenFramed final : public QObject {
public:
    CentreWhenFramed(QWidget& dialog, QWindow& window) : QObject(&window), m_dialog(dialog) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto& window = static_cast<QWindow&>(*watched);
        if (event->type() == QEvent::Expose && window.isExposed()) {
            Centre(m_dialog);
            deleteLater();
            window.removeEventFilter(this);
        } else if (event->type() == QEvent::Hide) {
            deleteLater();
            window.removeEventFilter(this);
        }
        return false;
    }

private:
    QWidget& m_dialog;
};

} // namespace

void CentreOnOpening(QWidget& dialog, const QShowEvent& event, bool movedBefore) {
    if (event.spontaneous() || movedBefore) {
        return;
    }
    Centre(dialog);
    if (QWindow* window = dialog.windowHandle(); window != nullptr) {
        new CentreWhenFramed(dialog, *window);
    }
}
