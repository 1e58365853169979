#pragma once

// Identifiers of the dialogs, their results and the commands. The help topic of a dialog
// is built from its template identifier.
inline constexpr int IDD_ABOUT = 100;
inline constexpr int IDD_MAIN = 102;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// System commands: the About entry of the window menu, and the two of the window
// manager's that the menu also offers. The low four bits are the platform's.
inline constexpr unsigned IDM_ABOUT = 0x0010;
inline constexpr unsigned SC_MINIMIZE = 0xF020;
inline constexpr unsigned SC_CLOSE = 0xF060;

// Help topics of a dialog: this base plus its template identifier.
inline constexpr unsigned kHelpTopicBase = 0x20000;
