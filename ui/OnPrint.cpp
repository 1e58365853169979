#include "CMainDialog.h"
#include "output/PrintBarcode.h"
#include "platform/QtPrinterDevice.h"

// "Print Bar Code": prints the barcode as the panel shows it on the default printer. The
// printer is looked up afresh on every press and released when the command ends.
void CMainDialog::OnPrint() {
    QtPrinterDevice printer;
    PrintBarcode(*this, m_prompts, printer);
}
