// The program's string table. Texts are in the ANSI code page (Windows-1252), as the
// resources were written; convert with ansi_text.h before they leave the program.
#pragma once

#include <string_view>

namespace appframe {

// The text stored under a number; empty when there is none (as for string 100).
std::string_view LoadAnsiString(unsigned id);

}  // namespace appframe
