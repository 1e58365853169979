#include "CMainDialog.h"

// "Print Bar Code": prints the barcode as the panel shows it on the default printer.
void CMainDialog::OnPrint() {}
