// The program's standard message box: modal, the application title as caption, one
// OK button, the warning icon unless the caller names another.
//
// Where it appears: with VARNOCK2_MESSAGE_LOG set, the box is appended to that file
// (one line "caption|icon|text", backslash, CR and LF escaped as \\, \r, \n) and
// counts as closed at once; otherwise a desktop dialog (zenity) when a display is
// present and zenity is installed; otherwise standard error.
#pragma once

#include <string_view>

namespace appframe {

// Icons; the value names none, which gives the warning icon.
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr unsigned MB_ICONNONE = 0;

constexpr int IDOK = 1;

inline constexpr const char kMessageLogVariable[] = "VARNOCK2_MESSAGE_LOG";

// Shows the text (ANSI code page) and returns IDOK once the user closed the box.
// The application's main window, if any, is disabled while the box is shown.
int AfxMessageBox(std::string_view ansi_text, unsigned icon = MB_ICONNONE);
// The same with the text of a string table entry.
int AfxMessageBox(unsigned string_id, unsigned icon = MB_ICONNONE);

}  // namespace appframe
