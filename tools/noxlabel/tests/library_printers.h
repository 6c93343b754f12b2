// File printers of the agreement tests' own, one per resolution, so that the library's
// canvas sizes can be read at 203 and 300 dpi without the tool's private spool.
#pragma once

#include <cstdint>
#include <string>

namespace noxlabel::testing {

// Points NOX_PRINTERS_FILE at a file listing a 203-dpi and a 300-dpi printer; the
// test's environment is its own, so the setting is not put back.
void UseLibraryPrinters();

// The name of the printer of that resolution (203 or 300).
std::u16string LibraryPrinter(int32_t dpi);

}  // namespace noxlabel::testing
