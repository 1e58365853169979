#pragma once

#include <QDesktopServices>
#include <QObject>
#include <QUrl>
#include <vector>

// Takes the place of the desktop's viewer for file URLs while it lives, and keeps
// every URL it is asked to open.
class UrlRecorder final : public QObject {
    Q_OBJECT

public:
    UrlRecorder() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
    ~UrlRecorder() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    const std::vector<QUrl>& Urls() const { return m_urls; }

public slots:
    void Open(const QUrl& url) { m_urls.push_back(url); }

private:
    std::vector<QUrl> m_urls;
};
