// The mail program's ANSI code page (Windows-1252) and the desktop's UTF-8.
//
// The program keeps every string in the ANSI code page, as its string table does;
// text crosses into UTF-8 only where it leaves the program (dialogs, standard error,
// the mail client) and comes from UTF-8 only where it enters (process arguments).
#pragma once

#include <string>
#include <string_view>

namespace appframe {

// Windows-1252 to UTF-8. The five bytes the code page leaves undefined become the
// C1 control characters of the same value, as the desktop's own conversion does, so
// no byte is ever lost.
std::string AnsiToUtf8(std::string_view ansi);

// UTF-8 to Windows-1252. A character the code page lacks becomes "?"; bytes that are
// not valid UTF-8 are taken to be ANSI already and kept unchanged.
std::string Utf8ToAnsi(std::string_view utf8);

}  // namespace appframe
