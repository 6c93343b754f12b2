// Numbers and lengths as a description writes them: plain integers, and lengths in
// printer dots ("120") or millimetres ("12.5mm", at most two decimals).
#pragma once

#include <cstdint>
#include <string_view>

namespace noxlabel {

struct Length {
  int64_t amount = 0;        // dots, or hundredths of a millimetre
  bool millimetres = false;
};

// A decimal integer from min to max; no sign unless min is negative.
bool ParseInteger(std::string_view text, int32_t min, int32_t max, int32_t* value);

// A length from 0 to 100000 dots or 0 to 1000 mm.
bool ParseLength(std::string_view text, Length* length);

// Millimetres become dots at the printer's resolution, truncated like the library's
// own conversions.
int32_t ToDots(const Length& length, int32_t dpi);

}  // namespace noxlabel
