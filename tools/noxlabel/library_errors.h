// The library's own account of its last failure.
#pragma once

#include <string>

namespace noxlabel {

// "NoxOpenPrinterW failed: Printer open error (-14)"
std::string LibraryFailure(const char* call);

}  // namespace noxlabel
