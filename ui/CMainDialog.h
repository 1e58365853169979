#pragma once

#include <QDialog>
#include <QIcon>
#include <cstdint>
#include <string>

#include "MainDialogTemplate.h"
#include "barcode/CCode39Symbol.h"
#include "output/commands/BarcodePanelAccess.h"
#include "platform/qt/QtPrompts.h"

class CDataExchange;
class QMenu;

// The program's one window: the code field, the asterisk option and the colour buttons,
// the panel that shows the barcode, and the commands. It owns the symbol, moves the
// controls' values into its variables through its data exchange, and redraws the
// barcode on the panel in every repaint of the dialog.
class CMainDialog final : public QDialog, public BarcodePanelAccess {
    Q_OBJECT

public:
    explicit CMainDialog(QWidget* parent = nullptr);

    // Reads the controls into the variables (true) or fills the controls from them
    // (false). False when a validation failed; the steps after it did not run.
    bool UpdateData(bool saveAndValidate);

    // BarcodePanelAccess, for the Save and Print commands.
    std::int32_t SymbolLength() const override { return m_symbol.Length(); }
    const BarcodeSurface& PanelSurface() override;
    void Repaint() override { OnPaint(); }
    BarColor ReadBarColor() override;

    // Escape, the close box and Alt+F4 end the dialog with IDCANCEL.
    void reject() override;

protected:
    void DoDataExchange(CDataExchange& dx);
    bool OnInitDialog();

    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Adds the window menu's entries to a context menu: the window manager's minimise
    // and close, then a separator and "&About Orvane ...".
    void AddSystemMenu(QMenu& menu);

    // The window menu's commands: IDM_ABOUT opens the About box; the others are the
    // window manager's, carried out as usual. lParam is the menu's position, unused.
    void OnSysCommand(unsigned nID, std::intptr_t lParam);

    void OnPaint();
    void OnExit();
    void OnGenerate();
    void OnSaveBmp();
    void OnColor();
    void OnPrint();

    MainDialogControls m_controls; // the template's controls, created with the dialog
    QtPrompts m_prompts;           // message boxes and the save question, owned by the dialog

    CCode39Symbol m_symbol;
    BarcodePanel* m_ctlBarcode = nullptr;
    std::string m_strCode;
    std::int32_t m_bAsterisk = 0;
    std::int32_t m_nColor = -1;
    QIcon m_hIcon;
};
