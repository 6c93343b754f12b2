// The logical frame a symbol is drawn in and how it is placed on the target: pure
// arithmetic, every floating-point result truncated toward zero.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"

namespace linear {

// The longer side of the frame in logical units.
constexpr int32_t kFrameLongSide = 5000;

struct Frame {
  int32_t x = 0;  // window extent
  int32_t y = 0;
};

// Frame of the same shape as an area w x h (0.01 mm, orientation 0). Either side may come
// out 0 for an extremely flat or tall area; the caller treats that as too small.
Frame FrameForArea(int64_t width, int64_t height);

// The symbol rectangle: the frame inset by the margin (units of 0.2 mm) when that is positive.
gdi::RECT SymbolRectangle(const Frame& frame, int32_t margin, int64_t areaHeight);

// Text line height in logical units for a caller's font height (one unit: 0.4 mm of cell).
int32_t TextHeight(const Frame& frame, int32_t fontHeight, int64_t areaHeight);

struct Viewport {
  int32_t originX = 0, originY = 0;
  int32_t extentX = 0, extentY = 0;
};

// How the area's size in 0.01 mm becomes whole dots. Nearest gives back the box in dots
// the caller measured the area from (its truncation to 0.01 mm is under 0.12 dots);
// Truncate keeps the postal symbols' dots as they have always been printed.
enum class ExtentRounding { Truncate, Nearest };

// Where the frame lands on the target, in device pixels. dpiX/dpiY are the resolutions the
// caller gave; targetDpiX/Y the target's own (used for the origin, and for the extent when
// givenResolution is 0). The caller guarantees dpiX, dpiY > 0.
Viewport ViewportForArea(const gdi::RECT& area, int64_t outWidth, int64_t outHeight, bool givenResolution, int32_t dpiX,
                         int32_t dpiY, int32_t targetDpiX, int32_t targetDpiY,
                         ExtentRounding rounding = ExtentRounding::Truncate);

}  // namespace linear
