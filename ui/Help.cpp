#include "Help.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QUrl>

#include "ResourceIds.h"
#include "platform/QtPrompts.h"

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

} // namespace

void ShowHelp(QWidget& owner, int templateId) {
    const QString page = HelpPagePath();
    QUrl url = QUrl::fromLocalFile(page);
    url.setFragment(HelpAnchor(templateId));
    if (QFileInfo::exists(page) && QDesktopServices::openUrl(url)) {
        return;
    }
    QtPrompts(&owner).ShowMessage("Failed to launch help.",
                                  QCoreApplication::applicationName().toLatin1().toStdString(),
                                  MessageIcon::Warning);
}
