#include "Help.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "HelpWindow.h"
#include "ResourceIds.h"
#include "platform/qt/QtPrompts.h"

bool IsHelpKey(const QKeyEvent& event) {
    return event.key() == Qt::Key_F1 &&
           (event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
}

QString HelpAnchor(int templateId) {
    return QStringLiteral("0x%1").arg(kHelpTopicBase + static_cast<unsigned>(templateId), 0, 16);
}

namespace {

// The help page is installed with the program and named after it: the application
// title with ".html", in the data folder that ORVANE_HELP_DIR gives relative to the
// executable's folder.
QString HelpPagePath() {
    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/" ORVANE_HELP_DIR));
    return folder.absoluteFilePath(QCoreApplication::applicationName() + QStringLiteral(".html"));
}

// BROWSER, when set, names the user's browsers: commands separated by colons, as
// xdg-open and sensible-browser read it. True when it is set and none of its programs
// can be found, so that no browser can start. Without it the desktop's launcher decides.
bool NamedBrowsersMissing() {
    const QString browsers = qEnvironmentVariable("BROWSER");
    if (browsers.isEmpty()) {
        return false;
    }
    for (const QString& command : browsers.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QString program = command.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
        if (!program.isEmpty() && !QStandardPaths::findExecutable(program).isEmpty()) {
            return false;
        }
    }
    return true;
}

// Shows the page in the program's own help window. There is one such window at a time,
// belonging to the dialog that last asked for help, so that it is not blocked by it.
void ShowInHelpWindow(QWidget& owner, const QUrl& url) {
    static QPointer<HelpWindow> window;
    if (window != nullptr && window->parentWidget() != &owner) {
        delete window;
    }
    if (window == nullptr) {
        window = new HelpWindow(&owner);
    }
    window->ShowTopic(url);
}

// Hands the page to the desktop's launcher, xdg-open, which opens it in the user's
// browser, and watches how the launcher ends: where it cannot start, or ends with a
// failure (3: no program to open the page with), the help window shows the page instead.
// A launcher that stays with the browser it started is left to run, also past the
// program's end: its process has no parent object that would end it.
void OpenInBrowser(QWidget& owner, const QUrl& url) {
    auto* launcher = new QProcess;
    launcher->setProcessChannelMode(QProcess::ForwardedChannels);
    launcher->setStandardInputFile(QProcess::nullDevice());
    const QPointer<QWidget> asker(&owner);
    const auto fallBack = [launcher, asker, url] {
        if (asker != nullptr) {
            ShowInHelpWindow(*asker, url);
        }
        launcher->deleteLater();
    };
    QObject::connect(launcher, &QProcess::finished, launcher,
                     [launcher, fallBack](int code, QProcess::ExitStatus status) {
                         if (status == QProcess::NormalExit && code == 0) {
                             launcher->deleteLater();
                         } else {
                             fallBack();
                         }
                     });
    // A launcher that started and then fails ends in finished.
    QObject::connect(launcher, &QProcess::errorOccurred, launcher,
                     [fallBack](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart) {
                             fallBack();
                         }
                     });
    launcher->start(QStringLiteral("xdg-open"), {QString::fromUtf8(url.toEncoded())});
}

} // namespace

void ShowHelp(QWidget& owner, int templateId) {
    const QString page = HelpPagePath();
    if (!QFileInfo(page).isReadable()) {
        QtPrompts(&owner).ShowMessage("Failed to launch help.",
                                      QCoreApplication::applicationName().toLatin1().toStdString(),
                                      MessageIcon::Warning);
        return;
    }
    QUrl url = QUrl::fromLocalFile(page);
    url.setFragment(HelpAnchor(templateId));
    if (NamedBrowsersMissing()) {
        ShowInHelpWindow(owner, url);
    } else {
        OpenInBrowser(owner, url);
    }
}
