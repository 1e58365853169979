#include <QApplication>
#include <QFileInfo>

#include "AccessibilityStart.h"
#include "COrvaneApp.h"
#include "CommandLine.h"
#include "DisplayOpening.h"
#include "FontConfigWarmUp.h"
#include "platform/files/SignalCleanup.h"

// Makes the application, then lets theApp run the main dialog; the process ends with it.
// Only --help and --version are read from the command line (answered without a window);
// no settings are read, and the environment only as Qt and the libraries below it read
// it (the display, the fonts, the session bus).
int main(int argc, char* argv[]) {
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVANE_VERSION));
    if (const std::optional<int> status = AnswerCommandLine(argc, argv)) {
        return *status;
    }
    // A save or print job cut short by a signal leaves no temporary file behind; a file
    // size limit is reported as a write error.
    InstallSignalCleanup();
    FontConfigWarmUp fonts;
    // Only the program's name reaches Qt, so no other argument changes anything. Without a
    // display the program says so and ends.
    int qtArgc = argc > 0 ? 1 : 0;
    DisplayOpening opening;
    QApplication app(qtArgc, argv);
    opening.Opened();
    // The application title, which captions the program's own messages: the
    // executable's file name without its extension.
    QApplication::setApplicationName(
        QFileInfo(QApplication::applicationFilePath()).completeBaseName());
    // Both before the dialog: it lays out text, and its first widget starts the bridge.
    fonts.Wait();
    StartAccessibility();
    theApp.InitInstance();
    return 0;
}
