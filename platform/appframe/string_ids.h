// Numbers of the string table entries the framework and the mail program look up.
#pragma once

namespace appframe {

constexpr unsigned kIdMainFrame = 128;                // document template strings, menu, toolbar
constexpr unsigned kIdAppTitle = 57344;               // caption of every message box
constexpr unsigned kIdIdleMessage = 57345;            // status bar text when idle
constexpr unsigned kIdMailLibraryNotLoaded = 61840;
constexpr unsigned kIdMailLibraryInvalid = 61841;
constexpr unsigned kIdMailSendFailed = 61842;

}  // namespace appframe
