// The printer list of NoxFindPrinters: names of up to 259 characters, replaced
// wholesale by each search.
#pragma once

#include <cstdint>

namespace nox {

constexpr int32_t kPrinterNameSlot = 260;  // characters, terminator included

// all: every printer; otherwise those whose name contains "Tessaly" or "NOX"
// (case-sensitive), and the CUPS queues the user's settings bind to a model. Returns
// the number of names listed.
int32_t FindPrinters(bool all);

// The name at index (negative: 0) into buffer when it fits with its terminator:
// returns its length. Otherwise 0, with an empty string in the buffer when the
// index is out of range.
int32_t GetPrinterName(int32_t index, char16_t* buffer, int32_t size);

}  // namespace nox
