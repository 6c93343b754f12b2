// What the text, line, frame and picture calls share: the drawing target check and
// coordinate sums that cannot overflow.
#pragma once

#include <source_location>
#include <algorithm>
#include <cstdint>
#include <limits>

#include "labelapi/printing/printer.h"
#include "labelapi/state/error_code.h"
#include "labelapi/state/library_identity.h"

namespace nox {

// Module name of the drawing calls in log lines.
constexpr const char* kDrawingModule = kExportsModule;

// The canvas taken by NoxStartLabel; without one sets -1 ("No device context") and
// gives 0.
inline gdi::HDC RequireDrawingTarget(std::source_location where = std::source_location::current()) {
  const gdi::HDC target = ThePrinter().TargetDC();
  if (target == 0) SetError(NOX_ERR_NO_DEVICE_CONTEXT, {kDrawingModule, where});
  return target;
}

// Callers' coordinates are arbitrary 32-bit values: sums and differences are taken in
// 64 bits and brought back to the nearest 32-bit value, which the graphics layer clips.
inline int32_t SaturateToInt32(int64_t value) {
  return int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace nox
