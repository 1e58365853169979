#include "COrvaneApp.h"

#include "ui/CMainDialog.h"

COrvaneApp theApp;

bool COrvaneApp::InitInstance() {
    CMainDialog dlg;
    dlg.exec(); // 0 from "Exit Application", IDCANCEL otherwise; not needed
    return false;
}
