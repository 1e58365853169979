// The UI tests' entry: a QApplication on the offscreen platform (unless one is named),
// called "orvane" so that the help page and the message captions are the program's. Qt
// keeps its runtime files in XDG_RUNTIME_DIR, else in a folder it makes in /tmp and
// leaves there: without one, it is a folder beside the test program (also when the build
// lists the tests).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const std::filesystem::path runtime =
            std::filesystem::read_symlink("/proc/self/exe").parent_path() / "runtime";
        qputenv("XDG_RUNTIME_DIR", runtime.c_str());
    }
    ::testing::InitGoogleMock(&argc, argv);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("orvane"));
    return RUN_ALL_TESTS();
}
