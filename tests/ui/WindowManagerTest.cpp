// The dialogs' places under a real window manager (openbox on an X server of the test's
// own), which frames a window only once it is shown: each window's frame, as the X server
// has it, in the middle of the screen's work area, or of the main dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <filesystem>
#include <list>
#include <memory>
#include <optional>
#include <string>

#include "DialogDriver.h"
#include "tests/support/PrivateDisplay.h"
#include "tests/support/ScopedVariable.h"
#include "ui/CAboutDialog.h"
#include "ui/CMainDialog.h"

namespace {

// The display, and the application on it, for the tests of one run of the program.
std::unique_ptr<PrivateDisplay> display;

class DisplayEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (!PrivateDisplay::Missing().empty()) {
            return;
        }
        display = std::make_unique<PrivateDisplay>(1024, 768);
        const std::filesystem::path runtime = display->Folder().Path() / "runtime";
        std::filesystem::create_directory(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        m_variables.emplace_back("DISPLAY", QByteArray(display->Name().c_str()));
        m_variables.emplace_back("QT_QPA_PLATFORM", QByteArray("xcb"));
        m_variables.emplace_back("XDG_RUNTIME_DIR", QByteArray(runtime.c_str()));
        // No session bus of the user's for Qt's accessibility bridge to ask, nor one that
        // libdbus would start for the display.
        m_variables.emplace_back("DBUS_SESSION_BUS_ADDRESS", QByteArray("disabled:"));
        m_app = std::make_unique<QApplication>(m_argc, m_argv);
        QApplication::setApplicationName(QStringLiteral("orvane"));
    }

    void TearDown() override {
        m_app.reset();
        m_variables.clear();
        display.reset();
    }

private:
    int m_argc = 1;
    char m_name[7] = "orvane";
    char* m_argv[2] = {m_name, nullptr};
    std::list<ScopedVariable> m_variables;
    std::unique_ptr<QApplication> m_app;
};

// The frame of a window once the window manager has done all it was asked so far.
QRect SettledFrame(QWidget& window) {
    QGuiApplication::sync();       // Qt's requests are with the X server...
    display->AwaitWindowManager(); // ...and the window manager has acted on them
    const PrivateDisplay::Rect frame = display->FrameOf(static_cast<std::uint32_t>(window.winId()));
    return {frame.x, frame.y, frame.width, frame.height};
}

// Shows a window and lets events run until the window manager has shown it and the
// program has been told; however long that takes.
void ShowAndAwaitExposure(QWidget& window) {
    window.show();
    while (!window.windowHandle()->isExposed()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

// The same for hiding: until the program has been told that the window is gone.
void HideAndAwaitUnexposure(QWidget& window) {
    window.hide();
    while (window.windowHandle()->isExposed()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

QRect WorkArea() {
    const PrivateDisplay::Rect area = display->WorkArea();
    return {area.x, area.y, area.width, area.height};
}

class WindowManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (display == nullptr) {
            GTEST_SKIP() << "needs " << PrivateDisplay::Missing() << " (scripts/install-deps test)";
        }
    }
};

TEST_F(WindowManagerTest, TheMainDialogsFrameIsCentredOnTheWorkArea) {
    CMainDialog dialog;
    ShowAndAwaitExposure(dialog);
    const QRect frame = SettledFrame(dialog);
    EXPECT_GT(frame.height(), dialog.height()) << "the window manager framed it";
    EXPECT_TRUE(SameCentre(frame, WorkArea()));

    // And again when it opens a second time.
    HideAndAwaitUnexposure(dialog);
    ShowAndAwaitExposure(dialog);
    EXPECT_TRUE(SameCentre(SettledFrame(dialog), WorkArea()));
}

TEST_F(WindowManagerTest, TheAboutBoxsFrameIsCentredOnTheMainDialogs) {
    CMainDialog dialog;
    ShowAndAwaitExposure(dialog);
    for (const QPoint moved : {QPoint(0, 0), QPoint(-120, 70)}) {
        SCOPED_TRACE(moved.isNull() ? "where the dialog opened" : "where the user put it");
        dialog.move(dialog.pos() + moved);
        const QRect mainFrame = SettledFrame(dialog);
        CAboutDialog box(&dialog);
        std::optional<QRect> frame;
        WhenNextWindowOpens([&](QWidget& shown) {
            while (!shown.windowHandle()->isExposed()) {
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            }
            frame = SettledFrame(shown);
            shown.close();
        });
        box.exec();
        ASSERT_TRUE(frame.has_value());
        EXPECT_TRUE(SameCentre(*frame, mainFrame));
        if (moved.isNull()) {
            EXPECT_TRUE(SameCentre(*frame, WorkArea())) << "the main dialog is in the middle";
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new DisplayEnvironment);
    return RUN_ALL_TESTS();
}
