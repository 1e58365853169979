#include "QtPrompts.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>

#include "Latin1.h"

namespace {

QMessageBox::Icon QtIconOf(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Stop:
        return QMessageBox::Critical;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// Qt's file dialog reads its history, last folder and layout from the user's QtProject.conf
// when it is made and writes them back when it goes, which no option turns off. The
// program keeps no settings: while this lives, the user's Qt settings lie in a folder
// that cannot exist (below /dev/null, not a folder), where nothing is found and nothing
// can be written; then they are where Qt keeps them, in the user's configuration folder.
class NoUserSettings {
public:
    NoUserSettings() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStringLiteral("/dev/null"));
    }
    ~NoUserSettings() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }
    NoUserSettings(const NoUserSettings&) = delete;
    NoUserSettings& operator=(const NoUserSettings&) = delete;
};

void ShowBox(QWidget* owner, QMessageBox::Icon icon, const QString& caption, const QString& text) {
    QMessageBox box(icon, caption, text, QMessageBox::Ok, owner);
    box.exec();
}

} // namespace

void QtPrompts::ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) {
    ShowBox(m_owner, QtIconOf(icon), FromLatin1(caption), FromLatin1(text));
}

void QtPrompts::ShowFileError(const std::string& text, const std::string& caption) {
    ShowBox(m_owner, QMessageBox::Critical, FromLatin1(caption), FromLocal8Bit(text));
}

std::optional<std::string> QtPrompts::AskSaveFileName() {
    const NoUserSettings noSettings; // made before the dialog, gone after it
    QFileDialog dialog(m_owner);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("Monochrome BMP (*.BMP *.bmp)"));
    dialog.setDefaultSuffix(QStringLiteral("BMP"));
    // No initial name. Choosing an existing file asks whether to replace it: Qt does so
    // unless DontConfirmOverwrite is set.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return ToLocal8Bit(dialog.selectedFiles().constFirst());
}
