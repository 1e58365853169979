#include "CodeEdit.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <memory>

namespace {

// Whether the key would type a printable character other than an ASCII digit.
// Shortcuts such as Ctrl+V type control characters or nothing, and pass.
bool TypesNonDigit(const QKeyEvent& event) {
    if (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) {
        return false;
    }
    for (const QChar ch : event.text()) {
        if (ch.isPrint() && (ch < u'0' || ch > u'9')) {
            return true;
        }
    }
    return false;
}

} // namespace

CodeEdit::CodeEdit(QWidget* parent) : QLineEdit(parent) {}

void CodeEdit::keyPressEvent(QKeyEvent* event) {
    if (TypesNonDigit(*event)) {
        event->accept(); // refused: it is not passed on to the dialog either
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CodeEdit::contextMenuEvent(QContextMenuEvent* event) {
    const std::unique_ptr<QMenu> menu(createStandardContextMenu());
    if (m_extend) {
        m_extend(*menu);
    }
    menu->exec(event->globalPos());
}
