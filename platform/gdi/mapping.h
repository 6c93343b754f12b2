// Logical to device coordinates of a device context's mapping.
#pragma once

#include <algorithm>

#include "platform/gdi/objects.h"

namespace gdi::detail {

// floor(numerator / denominator + 1/2) for any signs; the clamp keeps sums with a 32-bit
// origin from overflowing. Written once for both widths so the rounding is the same.
template <class Wide>
int64_t RoundDiv(Wide numerator, Wide denominator) {
  if (denominator < 0) {
    numerator = -numerator;
    denominator = -denominator;
  }
  const Wide n = 2 * numerator + denominator;
  const Wide d = 2 * denominator;
  Wide q = n / d;
  if ((n % d != 0) && (n < 0)) --q;
  return int64_t(std::clamp<Wide>(q, INT64_MIN / 4, INT64_MAX / 4));
}

// Below this factor a difference of two 32-bit values (under 2^32) times the factor stays
// under 2^61, so twice that plus a 32-bit divisor fits in 64 bits; 128 bits otherwise.
constexpr int64_t kNarrowFactor = int64_t(1) << 29;

// round(value x factor / divisor) for |value| < 2^32 and 32-bit factor and divisor.
inline int64_t ScaleRound(int64_t value, int64_t factor, int64_t divisor) {
  if (factor >= -kNarrowFactor && factor <= kNarrowFactor) return RoundDiv<int64_t>(value * factor, divisor);
  return RoundDiv<__int128>(__int128(value) * factor, divisor);
}

// Device coordinates stay within +-2^30, so sums and differences of two fit in 32 bits.
inline int32_t Clamp32(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2)); }

// One axis of a DC's mapping, taken once to map many coordinates.
struct AxisMapping {
  int64_t windowOrg = 0, windowExt = 1, viewportOrg = 0, viewportExt = 1;
  bool scaled = false;  // MM_TEXT only shifts

  int32_t Map(int32_t v) const {
    if (!scaled) return Clamp32(v - windowOrg + viewportOrg);  // 64-bit sum of 32-bit values
    return Clamp32(ScaleRound(v - windowOrg, viewportExt, windowExt) + viewportOrg);
  }
};

inline AxisMapping MappingX(const DcState& s) {
  return AxisMapping{s.windowOrg.x, s.windowExt.cx, s.viewportOrg.x, s.viewportExt.cx, s.mapMode != MM_TEXT};
}
inline AxisMapping MappingY(const DcState& s) {
  return AxisMapping{s.windowOrg.y, s.windowExt.cy, s.viewportOrg.y, s.viewportExt.cy, s.mapMode != MM_TEXT};
}

// Rounds to the nearest device unit (halves upwards), identically for every point, so that
// shapes sharing a logical edge share a device edge.
inline int32_t MapX(const DcState& state, int32_t x) { return MappingX(state).Map(x); }
inline int32_t MapY(const DcState& state, int32_t y) { return MappingY(state).Map(y); }
inline POINT MapPoint(const DcState& state, POINT p) { return POINT{MapX(state, p.x), MapY(state, p.y)}; }
// The device rectangle of two logical corners, ordered so that left <= right, top <= bottom.
// Axis is AxisMapping or anything else with its Map.
template <class Axis>
RECT MapRect(Axis& x, Axis& y, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  const int32_t x0 = x.Map(left), x1 = x.Map(right), y0 = y.Map(top), y1 = y.Map(bottom);
  return RECT{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}
inline RECT MapRect(const DcState& state, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  const AxisMapping x = MappingX(state), y = MappingY(state);
  return MapRect(x, y, left, top, right, bottom);
}

// Device units per logical unit along each axis (absolute values).
double ScaleX(const DcState& state);
double ScaleY(const DcState& state);
// A logical length (pen width, font height) in device units, rounded; 0 stays 0.
int32_t LengthToDeviceX(const DcState& state, int32_t length);
int32_t LengthToDeviceY(const DcState& state, int32_t length);
// A device length back to logical units, rounded.
int32_t LengthToLogicalX(const DcState& state, int32_t length);
int32_t LengthToLogicalY(const DcState& state, int32_t length);

}  // namespace gdi::detail
