/*
 * Converts physical sizes into the logical frame and into device pixels. FrameForArea fixes the
 * frame, the margin and text height are scaled by its height against the area's, and
 * ViewportForArea maps the area to target dots.
 */
#include "barcode/linear/frame.h"

#include <cstdint>
#include <cstdlib>

namespace linear {

namespace {

constexpr int64_t kFrameArea = int64_t(kFrameLongSide) * kFrameLongSide;
constexpr double kHundredthsPerInch = 2540.0;

// Toward zero; values beyond 32 bits (absurd areas or resolutions) are held at the limit.
int32_t Truncate(double value) {
  // Converting an out-of-range double to int32_t is undefined, so the limits are tested first.
  if (value >= double(INT32_MAX)) return INT32_MAX;
  if (value <= double(INT32_MIN)) return INT32_MIN;
  return int32_t(value);
}

}  // namespace

Frame FrameForArea(int64_t width, int64_t height) {
  Frame frame;
  if (width <= 0 || height <= 0) return frame;
  // Height the frame would have at full width. An area of 2000 x 4000 gives 10000, too tall, so
  // the frame becomes 2500 x 5000.
  const int64_t r = height * kFrameLongSide / width;
  if (r <= kFrameLongSide) {
    frame.x = kFrameLongSide;
    frame.y = int32_t(r);
  } else {
    frame.x = int32_t(kFrameArea / r);
    frame.y = kFrameLongSide;
  }
  return frame;
}

gdi::RECT SymbolRectangle(const Frame& frame, int32_t margin, int64_t areaHeight) {
  gdi::RECT rect{0, 0, frame.x, frame.y};
  if (areaHeight <= 0) return rect;
  // margin is in 0.2 mm: 20 hundredths each, scaled like the area's height.
  const int64_t inset = int64_t(margin) * frame.y * 20 / areaHeight;
  if (inset > 0) {
    const int32_t d = inset > kFrameLongSide ? kFrameLongSide : int32_t(inset);
    rect.left += d;
    rect.top += d;
    rect.right -= d;
    rect.bottom -= d;
  }
  return rect;
}

int32_t TextHeight(const Frame& frame, int32_t fontHeight, int64_t areaHeight) {
  if (areaHeight <= 0) return 0;
  // The font height is doubled for the drawing; its magnitude counts.
  const int64_t doubled = 2 * std::llabs(int64_t(fontHeight));
  const int64_t t = int64_t(frame.y) * doubled * 20 / areaHeight;
  return t > INT32_MAX ? INT32_MAX : int32_t(t);
}

Viewport ViewportForArea(const gdi::RECT& area, int64_t outWidth, int64_t outHeight, bool givenResolution, int32_t dpiX,
                         int32_t dpiY, int32_t targetDpiX, int32_t targetDpiY, ExtentRounding rounding) {
  const double half = rounding == ExtentRounding::Nearest ? 0.5 : 0.0;
  Viewport v;
  // At 300 dpi a width of 999 is 117.99 dots: 117 with Truncate, 118 with Nearest.
  v.extentX = Truncate(double(outWidth) * dpiX / kHundredthsPerInch + half);
  v.extentY = Truncate(double(outHeight) * dpiY / kHundredthsPerInch + half);
  if (!givenResolution) {
    // Rescales the whole dots found above, so both roundings apply in turn.
    v.extentX = Truncate(double(targetDpiX) * v.extentX / dpiX + half);
    v.extentY = Truncate(double(targetDpiY) * v.extentY / dpiY + half);
  }
  // The origin is truncated even with Nearest.
  v.originX = Truncate(double(targetDpiX) * area.left / kHundredthsPerInch);
  v.originY = Truncate(double(targetDpiY) * area.top / kHundredthsPerInch);
  return v;
}

}  // namespace linear
