#include <QApplication>
#include <QFileInfo>

#include "COrvaneApp.h"
#include "platform/SignalCleanup.h"

// Makes the application, then lets theApp run the main dialog; the process ends with it.
// Nothing is read from the command line, the environment or any settings.
int main(int argc, char* argv[]) {
    // A save or print job cut short by a signal leaves no temporary file behind; a file
    // size limit is reported as a write error.
    InstallSignalCleanup();
    // Only the program's name reaches Qt, so no argument changes anything.
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication app(qtArgc, argv);
    // The application title, which captions the program's own messages: the
    // executable's file name without its extension.
    QApplication::setApplicationName(
        QFileInfo(QApplication::applicationFilePath()).completeBaseName());
    QApplication::setApplicationVersion(QStringLiteral(ORVANE_VERSION));
    theApp.InitInstance();
    return 0;
}
