// Parts with heavy libraries of their own (the CUPS backend with libcups, noxlabel's PDF
// writer with cairo) are modules in a private folder beside the label library, opened
// with dlopen on their first need, so that a program that never needs them never loads
// those libraries. A module is never closed: its objects live as long as the process.
#pragma once

#include <string>

namespace spool {

// Where a module lies: folder/file in the folder of the loaded binary (program or
// library) that holds anchor, an address of code or data in it.
std::string PrivateModulePath(const void* anchor, const std::string& folder, const std::string& file);

// The address of the module's entry function; null when the module cannot be loaded
// or has no such entry, with *why saying so in plain words.
void* OpenPrivateModule(const std::string& path, const char* entry, std::string* why);

}  // namespace spool
