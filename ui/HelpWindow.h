#pragma once

#include <QDialog>

class QTextBrowser;
class QUrl;

// The help page in a window of the program's own, for when no browser can be started. It
// belongs to the dialog that asked for help and does not block it; Escape or Close hides
// it.
class HelpWindow final : public QDialog {
    Q_OBJECT

public:
    explicit HelpWindow(QWidget* owner);

    // Shows the page that `url` names, scrolled to its fragment: the topic's anchor.
    void ShowTopic(const QUrl& url);

private:
    QTextBrowser* m_browser;
};
