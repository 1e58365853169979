#include "DataExchange.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>

#include "BarcodePanel.h"
#include "output/commands/Prompts.h"
#include "platform/qt/Latin1.h"

namespace {

// One byte per character the user sees: Latin-1 where it fits; any other character,
// also one outside the basic plane, becomes "?", which has no glyph.
std::string ToAnsi(const QString& text) {
    std::string bytes;
    for (const char32_t ch : text.toUcs4()) {
        bytes += ch <= 0xFF ? static_cast<char>(static_cast<unsigned char>(ch)) : '?';
    }
    return bytes;
}

} // namespace

void CDataExchange::Fail() {
    if (m_pLastEdit != nullptr) {
        m_pLastEdit->setFocus(Qt::OtherFocusReason);
        m_pLastEdit->selectAll();
    }
    throw DataExchangeFailed{};
}

void DDX_Control(CDataExchange&, BarcodePanel* control, BarcodePanel*& member) {
    if (member == nullptr) {
        member = control;
    }
}

void DDX_Text(CDataExchange& dx, QLineEdit* field, std::string& value) {
    dx.PrepareEditCtrl(field);
    if (dx.m_bSaveAndValidate) {
        value = ToAnsi(field->text());
    } else {
        field->setText(FromLatin1(value));
    }
}

void DDV_MaxChars(CDataExchange& dx, const std::string& value, int maxChars) {
    if (dx.m_bSaveAndValidate && value.size() > static_cast<std::size_t>(maxChars)) {
        const QString text =
            QStringLiteral("Please enter no more than %1 characters.").arg(maxChars);
        dx.GetPrompts().ShowMessage(text.toLatin1().toStdString(),
                                    QCoreApplication::applicationName().toLatin1().toStdString(),
                                    MessageIcon::Warning);
        dx.Fail();
    }
    // Setting a line edit's limit puts its text anew, which moves the cursor to the end and
    // drops the selection; every repaint passes here, so the limit is set only when it differs.
    QLineEdit* field = dx.LastEditCtrl();
    if (field != nullptr && field->maxLength() != maxChars) {
        field->setMaxLength(maxChars);
    }
}

void DDX_Check(CDataExchange& dx, QCheckBox* box, std::int32_t& value) {
    if (dx.m_bSaveAndValidate) {
        value = box->isChecked() ? 1 : 0;
        return;
    }
    if (value < 0 || value > 2) {
        value = 0;
    }
    box->setChecked(value != 0);
}

void DDX_Radio(CDataExchange& dx, QButtonGroup* group, std::int32_t& value) {
    if (dx.m_bSaveAndValidate) {
        value = group->checkedId();
        return;
    }
    // An exclusive group keeps one button checked; clearing all four needs that lifted
    // for a moment.
    const bool exclusive = group->exclusive();
    group->setExclusive(false);
    for (QAbstractButton* button : group->buttons()) {
        button->setChecked(group->id(button) == value);
    }
    group->setExclusive(exclusive);
}
