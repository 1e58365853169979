#include "CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

std::optional<int> AnswerCommandLine(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Turns a numeric code into a Code 39 barcode in a window: draws it, tints the bars\n"
        "black, red, green or blue, saves it as a 1-bit BMP file and prints it on the\n"
        "default printer. Without an option it opens the window; other arguments are\n"
        "ignored. orvane-cli makes the same files without a window."));
    // Qt's own options (-platform, -style, ...) never reach the application, so the
    // parser's --help-all, which lists them, is left out.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("V"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    parser.addOption(help);
    parser.addOption(version);
    parser.parse(arguments); // an unknown argument is no error: it changes nothing

    if (!parser.isSet(help) && !parser.isSet(version)) {
        return std::nullopt;
    }
    // A core application, which needs no display, gives the help its program name.
    int coreArgc = argc > 0 ? 1 : 0;
    const QCoreApplication core(coreArgc, argv);
    const QString text = parser.isSet(help)
                             ? parser.helpText()
                             : QCoreApplication::applicationName() + QLatin1Char(' ') +
                                   QCoreApplication::applicationVersion() + QLatin1Char('\n');
    std::fputs(text.toLocal8Bit().constData(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
