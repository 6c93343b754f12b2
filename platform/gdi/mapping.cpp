#include "platform/gdi/mapping.h"

#include <algorithm>
#include <cmath>

#include "platform/gdi/metafile_recorder.h"

namespace gdi {
namespace detail {
namespace {

// floor(numerator / denominator + 1/2) for any signs; 128 bits so that no product of
// 32-bit coordinates and extents overflows.
int64_t RoundDiv(__int128 numerator, __int128 denominator) {
  if (denominator < 0) {
    numerator = -numerator;
    denominator = -denominator;
  }
  const __int128 n = 2 * numerator + denominator;
  const __int128 d = 2 * denominator;
  __int128 q = n / d;
  if ((n % d != 0) && (n < 0)) --q;
  return int64_t(std::clamp<__int128>(q, INT64_MIN / 4, INT64_MAX / 4));
}

// Device coordinates stay within +-2^30, so sums and differences of two fit in 32 bits.
int32_t Clamp32(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2)); }

bool Scaled(const DcState& s) { return s.mapMode != MM_TEXT; }

int32_t MapAxis(int64_t v, int64_t windowOrg, int64_t windowExt, int64_t viewportOrg, int64_t viewportExt,
                bool scaled) {
  if (!scaled) return Clamp32(v - windowOrg + viewportOrg);  // 64-bit sum of 32-bit values
  return Clamp32(RoundDiv(__int128(v - windowOrg) * viewportExt, windowExt) + viewportOrg);
}

}  // namespace

int32_t MapX(const DcState& s, int32_t x) {
  return MapAxis(x, s.windowOrg.x, s.windowExt.cx, s.viewportOrg.x, s.viewportExt.cx, Scaled(s));
}
int32_t MapY(const DcState& s, int32_t y) {
  return MapAxis(y, s.windowOrg.y, s.windowExt.cy, s.viewportOrg.y, s.viewportExt.cy, Scaled(s));
}

RECT MapRect(const DcState& s, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  int32_t x0 = MapX(s, left), x1 = MapX(s, right), y0 = MapY(s, top), y1 = MapY(s, bottom);
  return RECT{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

double ScaleX(const DcState& s) { return Scaled(s) ? std::fabs(double(s.viewportExt.cx) / s.windowExt.cx) : 1.0; }
double ScaleY(const DcState& s) { return Scaled(s) ? std::fabs(double(s.viewportExt.cy) / s.windowExt.cy) : 1.0; }

int32_t LengthToDeviceX(const DcState& s, int32_t length) {
  if (!Scaled(s)) return length;
  return Clamp32(RoundDiv(__int128(length) * std::abs(int64_t(s.viewportExt.cx)), std::abs(int64_t(s.windowExt.cx))));
}
int32_t LengthToDeviceY(const DcState& s, int32_t length) {
  if (!Scaled(s)) return length;
  return Clamp32(RoundDiv(__int128(length) * std::abs(int64_t(s.viewportExt.cy)), std::abs(int64_t(s.windowExt.cy))));
}
int32_t LengthToLogicalX(const DcState& s, int32_t length) {
  if (!Scaled(s)) return length;
  return Clamp32(RoundDiv(__int128(length) * std::abs(int64_t(s.windowExt.cx)), std::abs(int64_t(s.viewportExt.cx))));
}
int32_t LengthToLogicalY(const DcState& s, int32_t length) {
  if (!Scaled(s)) return length;
  return Clamp32(RoundDiv(__int128(length) * std::abs(int64_t(s.windowExt.cy)), std::abs(int64_t(s.viewportExt.cy))));
}

}  // namespace detail

using namespace detail;

int32_t SetMapMode(HDC hdc, int32_t mode) {
  DcObject* dc = FindDc(hdc);
  if (!dc || (mode != MM_TEXT && mode != MM_ANISOTROPIC)) return 0;
  RecordIfMetafile(dc, MetaOp::SetMapMode, {mode});
  int32_t previous = dc->state.mapMode;
  if (mode == MM_TEXT) {
    dc->state.windowExt = SIZE{1, 1};
    dc->state.viewportExt = SIZE{1, 1};
  }
  dc->state.mapMode = mode;
  return previous;
}

int32_t GetMapMode(HDC hdc) {
  DcObject* dc = FindDc(hdc);
  return dc ? dc->state.mapMode : 0;
}

BOOL SetWindowOrgEx(HDC hdc, int32_t x, int32_t y, POINT* previous) {
  DcObject* dc = FindDc(hdc);
  if (!dc) return 0;
  RecordIfMetafile(dc, MetaOp::SetWindowOrg, {x, y});
  if (previous) *previous = dc->state.windowOrg;
  dc->state.windowOrg = POINT{x, y};
  return 1;
}

BOOL SetWindowExtEx(HDC hdc, int32_t x, int32_t y, SIZE* previous) {
  DcObject* dc = FindDc(hdc);
  if (!dc || x == 0 || y == 0) return 0;
  RecordIfMetafile(dc, MetaOp::SetWindowExt, {x, y});
  if (previous) *previous = dc->state.windowExt;
  if (dc->state.mapMode == MM_ANISOTROPIC) dc->state.windowExt = SIZE{x, y};
  return 1;
}

BOOL SetViewportOrgEx(HDC hdc, int32_t x, int32_t y, POINT* previous) {
  DcObject* dc = FindDc(hdc);
  if (!dc) return 0;
  RecordIfMetafile(dc, MetaOp::SetViewportOrg, {x, y});
  if (previous) *previous = dc->state.viewportOrg;
  dc->state.viewportOrg = POINT{x, y};
  return 1;
}

BOOL SetViewportExtEx(HDC hdc, int32_t x, int32_t y, SIZE* previous) {
  DcObject* dc = FindDc(hdc);
  if (!dc || x == 0 || y == 0) return 0;
  RecordIfMetafile(dc, MetaOp::SetViewportExt, {x, y});
  if (previous) *previous = dc->state.viewportExt;
  if (dc->state.mapMode == MM_ANISOTROPIC) dc->state.viewportExt = SIZE{x, y};
  return 1;
}

BOOL LPtoDP(HDC hdc, POINT* points, int32_t count) {
  DcObject* dc = FindDc(hdc);
  if (!dc || !points || count < 0) return 0;
  for (int32_t i = 0; i < count; ++i) points[i] = MapPoint(dc->state, points[i]);
  return 1;
}

BOOL DPtoLP(HDC hdc, POINT* points, int32_t count) {
  DcObject* dc = FindDc(hdc);
  if (!dc || !points || count < 0) return 0;
  const DcState& s = dc->state;
  for (int32_t i = 0; i < count; ++i) {
    if (s.mapMode == MM_TEXT) {
      points[i] = POINT{points[i].x - s.viewportOrg.x + s.windowOrg.x, points[i].y - s.viewportOrg.y + s.windowOrg.y};
    } else {
      points[i].x = Clamp32(RoundDiv(__int128(int64_t(points[i].x) - s.viewportOrg.x) * s.windowExt.cx, s.viewportExt.cx) + s.windowOrg.x);
      points[i].y = Clamp32(RoundDiv(__int128(int64_t(points[i].y) - s.viewportOrg.y) * s.windowExt.cy, s.viewportExt.cy) + s.windowOrg.y);
    }
  }
  return 1;
}

}  // namespace gdi
