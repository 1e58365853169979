#pragma once

// The application: its only work is to run the main dialog once, modally, as the
// program's main window. When the dialog has ended the program ends; no event loop of
// the application's own runs.
class COrvaneApp {
public:
    // Runs the main dialog until it ends. Always false: nothing more is to run.
    bool InitInstance();
};

// The one application object.
extern COrvaneApp theApp;
