#include <QCoreApplication>

#include "CMainDialog.h"
#include "output/commands/SaveBmpCommand.h"
#include "platform/files/AtomicFileStore.h"

// "Save To BMP File": writes the barcode as the panel shows it to a monochrome BMP file.
void CMainDialog::OnSaveBmp() {
    AtomicFileStore files;
    SaveBmp(*this, m_prompts, files, QCoreApplication::applicationName().toLatin1().toStdString());
}
