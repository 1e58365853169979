// "Save To BMP File" in the running dialog, offscreen: the real save-file dialog, answered
// the way a user would, the file written, and zbarimg reading the barcode back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/qt/QtPrompts.h"
#include "tests/support/BarcodeReaders.h"
#include "tests/support/Bytes.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WindowlessBmp.h"
#include "ui/CMainDialog.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Answers the next modal window of type T, as a user would once it shows. Should another
// window come up instead, or none within seconds, it is rejected so that the test ends,
// and the test fails.
template <class T> void WhenShown(std::function<void(T&)> answer, int attempts = 500) {
    QTimer::singleShot(10, [answer = std::move(answer), attempts] {
        QWidget* modal = QApplication::activeModalWidget();
        if (T* window = qobject_cast<T*>(modal); window != nullptr && window->isVisible()) {
            answer(*window);
        } else if (attempts > 0) {
            WhenShown<T>(answer, attempts - 1);
        } else {
            ADD_FAILURE() << "the expected " << T::staticMetaObject.className() << " did not show";
            if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                dialog->reject();
            }
        }
    });
}

// Enters a name in the save-file dialog's name field and presses Enter. The name is
// put in whole rather than typed, so that no completion list opens on the way.
void SaveAs(QFileDialog& dialog, const std::string& path) {
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setFocus();
    name->setText(QString::fromStdString(path));
    QTest::keyClick(name, Qt::Key_Return);
}

template <class Button> Button* Find(QWidget& parent, const char* text) {
    for (Button* button : parent.findChildren<Button*>()) {
        if (button->text() == QLatin1String(text)) {
            return button;
        }
    }
    ADD_FAILURE() << "no control \"" << text << "\"";
    return nullptr;
}

class SaveFileDialogTest : public ::testing::Test {
protected:
    TempFolder folder;
    QWidget owner;
    QtPrompts prompts{&owner};
};

TEST_F(SaveFileDialogTest, IsAMonochromeBmpSaveDialogOwnedByTheWindow) {
    bool seen = false;
    WhenShown<QFileDialog>([&](QFileDialog& dialog) {
        seen = true;
        EXPECT_EQ(dialog.parentWidget(), &owner);
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog.nameFilters(), QStringList{"Monochrome BMP (*.BMP *.bmp)"});
        EXPECT_EQ(dialog.defaultSuffix(), QStringLiteral("BMP"));
        EXPECT_FALSE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), QString()); // no initial name
        dialog.reject();
    });

    EXPECT_EQ(prompts.AskSaveFileName(), std::nullopt);
    EXPECT_TRUE(seen);
}

TEST_F(SaveFileDialogTest, CompletesANameWithoutExtension) {
    WhenShown<QFileDialog>([&](QFileDialog& dialog) { SaveAs(dialog, folder / "code"); });

    EXPECT_EQ(prompts.AskSaveFileName(), folder / "code.BMP");
}

TEST_F(SaveFileDialogTest, AsksBeforeReplacingAFile) {
    std::ofstream(folder / "old.bmp") << "old";
    QString question;
    WhenShown<QFileDialog>([&](QFileDialog& dialog) {
        WhenShown<QMessageBox>([&](QMessageBox& box) {
            question = box.text();
            box.button(QMessageBox::Yes)->click();
        });
        SaveAs(dialog, folder / "old.bmp");
    });

    EXPECT_EQ(prompts.AskSaveFileName(), folder / "old.bmp");
    EXPECT_THAT(question.toStdString(), ::testing::HasSubstr("already exists"));
}

// Qt's file dialog keeps its history, last folder and layout in QtProject.conf in the
// user's configuration folder. The program keeps nothing between runs: a save leaves a
// fresh home folder as empty as it was, with the configuration folder in it or apart.
TEST_F(SaveFileDialogTest, LeavesAFreshHomeFolderEmpty) {
    for (const bool configApart : {false, true}) {
        SCOPED_TRACE(configApart ? "XDG_CONFIG_HOME set" : "XDG_CONFIG_HOME unset");
        TempFolder home, config;
        const ScopedVariable homeVariable("HOME", QByteArray(home.Path().c_str()));
        const ScopedVariable configVariable(
            "XDG_CONFIG_HOME",
            configApart ? std::optional<QByteArray>(config.Path().c_str()) : std::nullopt);
        WhenShown<QFileDialog>([&](QFileDialog& dialog) { SaveAs(dialog, folder / "code.bmp"); });

        EXPECT_EQ(prompts.AskSaveFileName(), folder / "code.bmp");
        EXPECT_THAT(home.Listing(), IsEmpty());
        EXPECT_THAT(config.Listing(), IsEmpty());
    }
}

// What other Qt programs keep there is neither shown (their folders in the dialog's
// history) nor changed.
TEST_F(SaveFileDialogTest, NeitherReadsNorWritesTheSettingsOfOtherQtPrograms) {
    TempFolder config;
    const ScopedVariable configVariable("XDG_CONFIG_HOME", QByteArray(config.Path().c_str()));
    // As Qt's file dialog writes them.
    const std::string settings = "[FileDialog]\n"
                                 "history=file:///srv/elsewhere\n"
                                 "lastVisited=file:///srv/elsewhere\n"
                                 "qtVersion=6.4.2\n"
                                 "sidebarWidth=90\n"
                                 "viewMode=Detail\n";
    WriteBytes(config / "QtProject.conf", AsBytes(settings));
    QStringList history;
    WhenShown<QFileDialog>([&](QFileDialog& dialog) {
        history = dialog.history();
        SaveAs(dialog, folder / "code.bmp");
    });

    EXPECT_EQ(prompts.AskSaveFileName(), folder / "code.bmp");
    EXPECT_FALSE(history.contains(QStringLiteral("/srv/elsewhere")))
        << history.join(' ').toStdString();
    EXPECT_EQ(ReadText(config / "QtProject.conf"), settings);
    EXPECT_EQ(config.Names(), std::set<std::string>{"QtProject.conf"});
}

// The main dialog, shown, with its controls found by their captions.
class SaveFromDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        code = dialog.findChild<QLineEdit*>();
        ASSERT_NE(code, nullptr);
    }

    void Generate(const char* digits, bool asterisk) {
        code->clear();
        QTest::keyClicks(code, QLatin1String(digits));
        Find<QCheckBox>(dialog, "Add Asterisk")->setChecked(asterisk);
        QTest::mouseClick(Find<QPushButton>(dialog, "Generate BarCode"), Qt::LeftButton);
    }

    // Clicks "Save To BMP File" and answers the save-file dialog with path.
    void Save(const std::string& path) {
        WhenShown<QFileDialog>([path](QFileDialog& fileDialog) { SaveAs(fileDialog, path); });
        QTest::mouseClick(Find<QPushButton>(dialog, "Save To BMP File"), Qt::LeftButton);
    }

    struct Box {
        QString caption, text;
        QMessageBox::Icon icon;
    };

    // Clicks "Save To BMP File", answers the save-file dialog with path and closes the
    // message box that follows; what that box showed.
    std::optional<Box> SaveAndReadTheBox(const std::string& path) {
        std::optional<Box> shown;
        WhenShown<QFileDialog>([&](QFileDialog& fileDialog) {
            WhenShown<QMessageBox>([&](QMessageBox& box) {
                shown = Box{box.windowTitle(), box.text(), box.icon()};
                box.button(QMessageBox::Ok)->click();
            });
            SaveAs(fileDialog, path);
        });
        QTest::mouseClick(Find<QPushButton>(dialog, "Save To BMP File"), Qt::LeftButton);
        return shown;
    }

    TempFolder folder;
    CMainDialog dialog;
    QLineEdit* code = nullptr;
};

TEST_F(SaveFromDialogTest, SavesWhatZbarimgReadsBack) {
    Generate("4711", true);
    QTest::mouseClick(Find<QRadioButton>(dialog, "Red"), Qt::LeftButton);

    Save(folder / "red.bmp");

    const Bytes file = ReadBytes(folder / "red.bmp");
    EXPECT_EQ(file, WindowlessBmp("4711", true, BarColor::Red));
    EXPECT_EQ(ZbarRead(folder / "red.bmp").out, "4711\n");
}

TEST_F(SaveFromDialogTest, SavesTheGeneratedCodeInTheColourCheckedNow) {
    Generate("2024", true);
    QTest::keyClicks(code, QStringLiteral("999"));        // typed, not generated
    Find<QRadioButton>(dialog, "Blue")->setChecked(true); // no click: no repaint asked

    Save(folder / "blue.bmp");

    EXPECT_EQ(ReadBytes(folder / "blue.bmp"), WindowlessBmp("2024", true, BarColor::Blue));
    EXPECT_EQ(ZbarRead(folder / "blue.bmp").out, "2024\n");
}

TEST_F(SaveFromDialogTest, TellsOfAFileErrorAndCarriesOn) {
    Generate("77", true);
    const std::string missing = folder / "missing/code.bmp";

    const std::optional<Box> shown = SaveAndReadTheBox(missing);

    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->caption, QStringLiteral("orvane"));
    EXPECT_EQ(shown->text.toStdString(),
              "An error occurred while accessing " + missing + ": No such file or directory.");
    EXPECT_EQ(shown->icon, QMessageBox::Critical);
    EXPECT_THAT(std::vector<fs::path>(fs::directory_iterator(folder.Path()), {}), IsEmpty());

    Save(folder / "then.bmp");
    EXPECT_EQ(ZbarRead(folder / "then.bmp").out, "77\n");
}

// A pipe that nothing reads would hold the save, and the window with it, until something
// did: after a short wait for a reader the dialog says so, and the pipe stays.
TEST_F(SaveFromDialogTest, TellsOfAFifoThatNothingReadsFrom) {
    Generate("77", true);
    const std::string pipe = folder / "pipe.bmp";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    std::optional<Box> shown;
    WhenShown<QFileDialog>([&](QFileDialog& fileDialog) {
        // The pipe is a file that exists: the question whether to replace it comes first.
        WhenShown<QMessageBox>([&](QMessageBox& replace) {
            WhenShown<QMessageBox>([&](QMessageBox& box) {
                shown = Box{box.windowTitle(), box.text(), box.icon()};
                box.button(QMessageBox::Ok)->click();
            });
            replace.button(QMessageBox::Yes)->click();
        });
        SaveAs(fileDialog, pipe);
    });
    QTest::mouseClick(Find<QPushButton>(dialog, "Save To BMP File"), Qt::LeftButton);

    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->text.toStdString(),
              "An error occurred while accessing " + pipe + ": nothing is reading from it.");
    EXPECT_EQ(shown->icon, QMessageBox::Critical);
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), {}), 1);
}

// Paths are bytes in the file system's encoding, UTF-8: the message names the file as typed.
TEST_F(SaveFromDialogTest, NamesANonAsciiPathAsTyped) {
    Generate("77", true);
    const std::string missing = folder / "missing/b\xC3\xA4r\xE2\x82\xAC.bmp"; // "bär€.bmp"

    const std::optional<Box> shown = SaveAndReadTheBox(missing);

    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->text.toStdString(),
              "An error occurred while accessing " + missing + ": No such file or directory.");
}

} // namespace
