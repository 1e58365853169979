// The data exchange steps over real Qt controls, in both directions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QWidget>
#include <array>
#include <string>
#include <vector>

#include "tests/support/RecordingPrompts.h"
#include "ui/BarcodePanel.h"
#include "ui/DataExchange.h"

namespace {

class DataExchangeTest : public ::testing::Test {
protected:
    DataExchangeTest() {
        field = new QLineEdit(&window);
        other = new QLineEdit(&window);
        box = new QCheckBox(&window);
        for (int i = 0; i < 4; ++i) {
            colors.addButton(new QRadioButton(&window), i);
        }
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QWidget window;
    QLineEdit* field;
    QLineEdit* other;
    QCheckBox* box;
    QButtonGroup colors;
    RecordingPrompts prompts;
};

TEST_F(DataExchangeTest, TooLongTextFailsWithTheMessageAndSelectsTheField) {
    field->setText(QStringLiteral("1234567890123456789")); // no limit yet
    other->setFocus();
    CDataExchange dx(true, prompts);
    std::string code;
    DDX_Text(dx, field, code);
    EXPECT_THROW(DDV_MaxChars(dx, code, 18), DataExchangeFailed);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, "Please enter no more than 18 characters.");
    EXPECT_EQ(prompts.messages[0].caption, QCoreApplication::applicationName().toStdString());
    EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(window.focusWidget(), field);
    EXPECT_EQ(field->selectedText(), field->text());
}

TEST_F(DataExchangeTest, EighteenCharactersPassAndLimitTheFieldEitherWay) {
    for (const bool reading : {true, false}) {
        QLineEdit fresh;
        fresh.setText(QStringLiteral("123456789012345678"));
        CDataExchange dx(reading, prompts);
        std::string code = "123456789012345678";
        DDX_Text(dx, &fresh, code);
        DDV_MaxChars(dx, code, 18);
        EXPECT_EQ(fresh.maxLength(), 18) << reading;
        fresh.insert(QStringLiteral("9"));
        EXPECT_EQ(fresh.text().size(), 18) << reading;
    }
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(DataExchangeTest, TextIsOneByteForEachCharacterSeen) {
    struct Case {
        QString shown;
        std::string bytes;
    };
    const Case cases[] = {
        {QStringLiteral("0123"), "0123"},
        {QString::fromUtf8("A\xC3\xA9*"), "A\xE9*"}, // Latin-1 as it is
        {QString::fromUtf8("1\xE2\x82\xAC"
                           "2"),
         "1?2"}, // the euro sign has no byte
        {QString::fromUtf8("1\xF0\x9D\x84\x9E"
                           "2"),
         "1?2"}, // one character, two UTF-16 units
    };
    for (const Case& c : cases) {
        field->setText(c.shown);
        CDataExchange reading(true, prompts);
        std::string value;
        DDX_Text(reading, field, value);
        EXPECT_EQ(value, c.bytes);
    }
    CDataExchange filling(false, prompts);
    std::string value = "7\xE9";
    DDX_Text(filling, field, value);
    EXPECT_EQ(field->text(), QString::fromUtf8("7\xC3\xA9"));
}

TEST_F(DataExchangeTest, CheckReadsZeroOrOneAndFillsOnlyValidValues) {
    struct Case {
        std::int32_t value, after;
        bool ticked;
    };
    for (const Case c : {Case{0, 0, false}, Case{1, 1, true}, Case{2, 2, true}, Case{7, 0, false},
                         Case{-1, 0, false}}) {
        CDataExchange filling(false, prompts);
        std::int32_t value = c.value;
        DDX_Check(filling, box, value);
        EXPECT_EQ(value, c.after) << c.value;
        EXPECT_EQ(box->isChecked(), c.ticked) << c.value;
        CDataExchange reading(true, prompts);
        DDX_Check(reading, box, value);
        EXPECT_EQ(value, c.ticked ? 1 : 0) << c.value;
    }
}

TEST_F(DataExchangeTest, RadioGivesTheCheckedIndexAndMinusOneClearsAll) {
    for (const std::int32_t index : {2, -1, 0, 3, -1}) {
        CDataExchange filling(false, prompts);
        std::int32_t value = index;
        DDX_Radio(filling, &colors, value);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(colors.button(i)->isChecked(), i == index) << index;
        }
        CDataExchange reading(true, prompts);
        value = 99;
        DDX_Radio(reading, &colors, value);
        EXPECT_EQ(value, index);
    }
    EXPECT_TRUE(colors.exclusive());
}

TEST_F(DataExchangeTest, ControlIsBoundTheFirstTimeOnly) {
    BarcodePanel first(&window);
    BarcodePanel second(&window);
    BarcodePanel* member = nullptr;
    CDataExchange dx(false, prompts);
    DDX_Control(dx, &first, member);
    EXPECT_EQ(member, &first);
    DDX_Control(dx, &second, member);
    EXPECT_EQ(member, &first);
}

} // namespace
