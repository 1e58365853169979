#pragma once

// Drives the real main dialog the way a user does, and works out what its panel must
// show with the windowless imaging code.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <string>

#include "barcode/CCode39Symbol.h"
#include "barcode/MemorySurface.h"
#include "barcode/TintBars.h"
#include "ui/BarcodePanel.h"
#include "ui/CMainDialog.h"

// Lets posted events run, the repaints they schedule included.
inline void Settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Calls `answer` with the next modal dialog or popup menu that opens (other than
// `except`), from inside its own event loop. Gives up after five seconds, so a test
// that waits for a window that never comes fails instead of hanging.
inline void WhenNextWindowOpens(std::function<void(QWidget&)> answer, QWidget* except = nullptr) {
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, answer, except] {
        QWidget* open = QApplication::activePopupWidget();
        if (open == nullptr) {
            open = QApplication::activeModalWidget();
        }
        if (open != nullptr && open != except && open->isVisible()) {
            timer->deleteLater();
            timer->stop();
            answer(*open);
        } else if (++*tries > 500) {
            timer->deleteLater();
            timer->stop();
            ADD_FAILURE() << "no window opened";
        }
    });
    timer->start(10);
}

// The first difference between two images, or "" when they are the same.
inline std::string FirstDifference(const QImage& actual, const QImage& expected) {
    if (actual.size() != expected.size()) {
        return "sizes differ";
    }
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            if (actual.pixel(x, y) != expected.pixel(x, y)) {
                return "(" + std::to_string(x) + ", " + std::to_string(y) +
                       "): " + std::to_string(actual.pixel(x, y) & 0xFFFFFF) + " instead of " +
                       std::to_string(expected.pixel(x, y) & 0xFFFFFF);
            }
        }
    }
    return "";
}

// Whether two rectangles have the same centre, to the pixel that an odd difference in
// size leaves.
inline ::testing::AssertionResult SameCentre(const QRect& a, const QRect& b) {
    const QPoint off = a.center() - b.center();
    if (std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "the centre is off by " << off.x() << ", " << off.y() << " pixels (" << a.width()
           << " x " << a.height() << " at " << a.x() << ", " << a.y() << "; " << b.width() << " x "
           << b.height() << " at " << b.x() << ", " << b.y() << ")";
}

inline ColorRef ColorRefOf(QColor color) {
    return static_cast<ColorRef>(color.red()) | static_cast<ColorRef>(color.green()) << 8 |
           static_cast<ColorRef>(color.blue()) << 16;
}

// The main dialog, open and shown, with its controls found by kind and text.
class DialogDriver {
public:
    DialogDriver() {
        m_dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_dialog));
        Settle();
    }

    CMainDialog& Dialog() { return m_dialog; }
    QLineEdit& Code() { return *m_dialog.findChild<QLineEdit*>(); }
    QCheckBox& Asterisk() { return *m_dialog.findChild<QCheckBox*>(); }
    BarcodePanel& Panel() { return *m_dialog.findChild<BarcodePanel*>(); }
    QPushButton& Button(const QString& text) { return Find<QPushButton>(text); }
    QRadioButton& Color(const QString& text) { return Find<QRadioButton>(text); }

    void Type(const QString& keys) {
        QTest::keyClicks(&Code(), keys);
        Settle();
    }
    void Click(QAbstractButton& button) {
        QTest::mouseClick(&button, Qt::LeftButton);
        Settle();
    }
    void ClearCode() {
        Code().selectAll();
        QTest::keyClick(&Code(), Qt::Key_Backspace);
        Settle();
    }

    // What the panel must show for a symbol: the background, the glyphs, the tint.
    QImage Expected(const char* code, bool asterisks, BarColor color) {
        const QSize size = Panel().Image().size();
        const QColor background = Panel().palette().color(Panel().backgroundRole());
        MemorySurface surface(size.width(), size.height(), ColorRefOf(background));
        CCode39Symbol symbol;
        symbol.SetAsterisks(asterisks);
        symbol.SetText(code);
        symbol.Draw(surface);
        TintBars(surface, symbol.Length(), color);
        QImage image(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                const ColorRef c = surface.GetPixel(x, y);
                image.setPixel(x, y, qRgb(RedOf(c), GreenOf(c), BlueOf(c)));
            }
        }
        return image;
    }

private:
    template <class Button> Button& Find(const QString& text) {
        for (Button* button : m_dialog.findChildren<Button*>()) {
            if (button->text() == text) {
                return *button;
            }
        }
        throw std::runtime_error("no button " + text.toStdString());
    }

    CMainDialog m_dialog;
};
