// Logical to device coordinates of a device context's mapping.
#pragma once

#include "platform/gdi/objects.h"

namespace gdi::detail {

// Rounds to the nearest device unit (halves upwards), identically for every point, so that
// shapes sharing a logical edge share a device edge.
int32_t MapX(const DcState& state, int32_t x);
int32_t MapY(const DcState& state, int32_t y);
inline POINT MapPoint(const DcState& state, POINT p) { return POINT{MapX(state, p.x), MapY(state, p.y)}; }
// The device rectangle of two logical corners, ordered so that left <= right, top <= bottom.
RECT MapRect(const DcState& state, int32_t left, int32_t top, int32_t right, int32_t bottom);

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
