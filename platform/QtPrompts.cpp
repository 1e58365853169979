#include "QtPrompts.h"

#include <QFileDialog>
#include <QMessageBox>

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
