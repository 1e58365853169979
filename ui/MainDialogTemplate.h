#pragma once

class BarcodePanel;
class CodeEdit;
class QButtonGroup;
class QCheckBox;
class QDialog;
class QPushButton;
class QRadioButton;

// The controls of the main dialog, in template order, which is also their tab order.
struct MainDialogControls {
    CodeEdit* code;
    QRadioButton* black;
    QRadioButton* red;
    QRadioButton* green;
    QRadioButton* blue;
    QCheckBox* asterisk;
    QPushButton* generate;
    QPushButton* saveBmp;
    QPushButton* exit;
    BarcodePanel* barcode;
    QPushButton* print;
    QButtonGroup* colors; // the four colour buttons, ids 0 to 3 in BarColor order
};

// The smallest client area of the panel: the widest symbol, 20 cells of 24 pixels, and
// surface rows 0 to 100.
inline constexpr int kPanelMinWidth = 480;
inline constexpr int kPanelMinHeight = 101;

// Gives the dialog its font, creates the main dialog's controls as children of `dialog`, laid out
// from their dialog units in the dialog's font, and gives the dialog its fixed size. Where the font
// would make the panel's client area smaller than its minimum, the panel grows and the dialog with
// it.
MainDialogControls CreateMainDialogControls(QDialog& dialog);
