#pragma once

#include <cstdint>
#include <string>

class BarcodePanel;
class Prompts;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QWidget;

// One run of a dialog's data exchange: either reading the controls into the dialog's
// variables and validating them, or filling the controls from the variables.
class CDataExchange {
public:
    CDataExchange(bool saveAndValidate, Prompts& prompts)
        : m_bSaveAndValidate(saveAndValidate), m_prompts(prompts) {}

    // True when reading the controls, false when filling them.
    const bool m_bSaveAndValidate;

    // Names the edit field that the validations after it check.
    void PrepareEditCtrl(QLineEdit* field) { m_pLastEdit = field; }

    // Ends the exchange after a failed validation: the focus goes back to the field
    // last prepared, with its whole text selected. Does not return.
    [[noreturn]] void Fail();

    QLineEdit* LastEditCtrl() const { return m_pLastEdit; }
    Prompts& GetPrompts() const { return m_prompts; }

private:
    Prompts& m_prompts;
    QLineEdit* m_pLastEdit = nullptr;
};

// Thrown by CDataExchange::Fail; UpdateData catches it and returns false.
struct DataExchangeFailed {};

// Binds `member` to the control the first time; later does nothing.
void DDX_Control(CDataExchange& dx, BarcodePanel* control, BarcodePanel*& member);

// The field's whole text as 8-bit characters, one byte per character the user sees
// (Latin-1 where it fits, else "?"), or the field's text from `value`.
void DDX_Text(CDataExchange& dx, QLineEdit* field, std::string& value);

// Reading: more than `maxChars` characters fail the exchange with a warning message.
// Otherwise, in either direction, the field last prepared takes at most `maxChars`
// characters from then on; its cursor and selection stay where they are.
void DDV_MaxChars(CDataExchange& dx, const std::string& value, int maxChars);

// Reading: 0 clear, 1 ticked. Filling: a value other than 0, 1 or 2 becomes 0 first;
// then the box is ticked for any value but 0.
void DDX_Check(CDataExchange& dx, QCheckBox* box, std::int32_t& value);

// The id of the checked button of the group (the buttons are numbered from 0 in their
// order), -1 when none is; filling checks the button of that id and clears the others,
// or clears all for -1.
void DDX_Radio(CDataExchange& dx, QButtonGroup* group, std::int32_t& value);
