#include "HelpWindow.h"

#include <QDialogButtonBox>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

HelpWindow::HelpWindow(QWidget* owner) : QDialog(owner), m_browser(new QTextBrowser(this)) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &HelpWindow::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_browser);
    layout->addWidget(buttons);
    // About 80 characters wide and 36 lines high in the window's font.
    resize(fontMetrics().averageCharWidth() * 80, fontMetrics().height() * 36);
}

void HelpWindow::ShowTopic(const QUrl& url) {
    // Shown first, so that the page is laid out at the window's size when it scrolls to
    // the anchor.
    show();
    m_browser->setSource(url);
    setWindowTitle(m_browser->documentTitle());
    raise();
    activateWindow();
}
