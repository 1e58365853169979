// "Copy Barcode" and Ctrl+C on the panel, offscreen, read back from the clipboard.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <functional>

#include "DialogDriver.h"

namespace {

using ::testing::ElementsAre;

const QString kSentinel = QStringLiteral("on the clipboard before");

void ClickPanel(DialogDriver& d) {
    QTest::mouseClick(&d.Panel(), Qt::LeftButton);
    Settle();
}

void PressCtrlC(DialogDriver& d) {
    QTest::keyClick(d.Dialog().focusWidget(), Qt::Key_C, Qt::ControlModifier);
    Settle();
}

// Opens the panel's context menu with a right click and hands it to `use`, which must
// close it.
void WithPanelMenu(DialogDriver& d, const std::function<void(QMenu&)>& use) {
    WhenNextWindowOpens([&](QWidget& menu) {
        auto* popup = qobject_cast<QMenu*>(&menu);
        ASSERT_NE(popup, nullptr);
        use(*popup);
    });
    const QPoint centre = d.Panel().rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, centre, d.Panel().mapToGlobal(centre));
    QApplication::sendEvent(&d.Panel(), &event);
    Settle();
}

// Chooses the entry with Enter, as a user would; a disabled entry leaves the menu open,
// so it is closed then.
void Choose(QMenu& menu, const QString& entry) {
    bool found = false;
    for (QAction* action : menu.actions()) {
        if (action->text() == entry) {
            found = true;
            menu.setActiveAction(action);
            QTest::keyClick(&menu, Qt::Key_Return);
            break;
        }
    }
    EXPECT_TRUE(found) << "no entry " << entry.toStdString();
    if (menu.isVisible()) {
        menu.close();
    }
}

void ShowBlue1234WithAsterisks(DialogDriver& d) {
    d.Type("1234");
    d.Click(d.Asterisk());
    d.Click(d.Color("Blue"));
    d.Click(d.Button("Generate BarCode"));
}

TEST(PanelCopy, CtrlCWhileThePanelHasTheFocusCopiesItsImage) {
    DialogDriver d;
    ShowBlue1234WithAsterisks(d);
    QGuiApplication::clipboard()->setText(kSentinel);
    ClickPanel(d);
    ASSERT_EQ(d.Dialog().focusWidget(), &d.Panel());
    PressCtrlC(d);
    const QImage copied = QGuiApplication::clipboard()->image();
    EXPECT_EQ(FirstDifference(copied, d.Panel().Image()), "");
    EXPECT_EQ(FirstDifference(copied, d.Expected("1234", true, BarColor::Blue)), "");
}

TEST(PanelCopy, TheMenuEntryCopiesAndTheWindowMenuFollowsIt) {
    DialogDriver d;
    ShowBlue1234WithAsterisks(d);
    QGuiApplication::clipboard()->setText(kSentinel);
    std::vector<QString> entries;
    WithPanelMenu(d, [&](QMenu& menu) {
        for (const QAction* action : menu.actions()) {
            entries.push_back(action->isSeparator() ? QStringLiteral("-") : action->text());
        }
        Choose(menu, QStringLiteral("Copy Barcode"));
    });
    EXPECT_THAT(entries, ElementsAre("Copy Barcode", "-", "Mi&nimize", "&Close\tAlt+F4", "-",
                                     "&About Orvane ..."));
    EXPECT_EQ(FirstDifference(QGuiApplication::clipboard()->image(), d.Panel().Image()), "");
}

TEST(PanelCopy, TheAboutEntryOfThePanelMenuOpensTheAboutBox) {
    DialogDriver d;
    QString opened;
    WithPanelMenu(d, [&](QMenu& menu) {
        WhenNextWindowOpens(
            [&](QWidget& box) {
                opened = box.windowTitle();
                box.close();
            },
            &menu);
        Choose(menu, QStringLiteral("&About Orvane ..."));
    });
    EXPECT_EQ(opened, "About Orvane 1.0");
}

struct EmptyCase {
    const char* name;
    std::function<void(DialogDriver&)> show; // leaves the panel showing nothing
};

void PrintTo(const EmptyCase& c, std::ostream* os) { *os << c.name; }

class PanelCopyEmpty : public ::testing::TestWithParam<EmptyCase> {};

TEST_P(PanelCopyEmpty, CopiesNothingAndOffersNothing) {
    DialogDriver d;
    GetParam().show(d);
    QGuiApplication::clipboard()->setText(kSentinel);
    ClickPanel(d);
    PressCtrlC(d);
    bool offered = true;
    WithPanelMenu(d, [&](QMenu& menu) {
        offered = menu.actions().front()->isEnabled();
        Choose(menu, QStringLiteral("Copy Barcode"));
    });
    EXPECT_FALSE(offered);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), kSentinel.toStdString());
    EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PanelCopyEmpty,
    ::testing::Values(EmptyCase{"AtOpening", [](DialogDriver&) {}},
                      EmptyCase{"EmptyCodeGenerated",
                                [](DialogDriver& d) { d.Click(d.Button("Generate BarCode")); }},
                      // A pasted letter keeps its cell in the background colour.
                      EmptyCase{"PastedLetterGenerated",
                                [](DialogDriver& d) {
                                    d.Code().setText(QStringLiteral("A"));
                                    d.Click(d.Button("Generate BarCode"));
                                }}),
    [](const ::testing::TestParamInfo<EmptyCase>& info) { return std::string(info.param.name); });

} // namespace
