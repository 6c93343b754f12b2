/*
 * Keeps the logical-to-device mapping in a DC's state and converts points and lengths through it.
 * A setter checks its arguments, records the call if the DC is a recording one, then updates that
 * DC's own state as well, so queries there reflect the calls made so far. Points use origins and
 * signed extents, while lengths use only the size of the extent ratio. The clip rectangle is kept
 * in device units, so later mapping changes do not move it.
 */
#include "platform/gdi/mapping.h"

#include <algorithm>
#include <cmath>

#include "platform/gdi/metafile_recorder.h"

namespace gdi {
namespace detail {
namespace {

bool Scaled(const DcState& s) { return s.mapMode != MM_TEXT; }

// Signs of the extents are dropped so a mirrored axis cannot flip a length, but the length keeps
// its own sign. The absolute values are taken in 64 bits because that of INT32_MIN does not fit in
// 32. Halves round upwards: -3 scaled by 1/2 gives -1.
int32_t ScaleLength(int32_t length, int32_t to, int32_t from) {
  return Clamp32(ScaleRound(length, std::abs(int64_t(to)), std::abs(int64_t(from))));
}

}  // namespace

double ScaleX(const DcState& s) { return Scaled(s) ? std::fabs(double(s.viewportExt.cx) / s.windowExt.cx) : 1.0; }
double ScaleY(const DcState& s) { return Scaled(s) ? std::fabs(double(s.viewportExt.cy) / s.windowExt.cy) : 1.0; }

int32_t LengthToDeviceX(const DcState& s, int32_t length) {
  return Scaled(s) ? ScaleLength(length, s.viewportExt.cx, s.windowExt.cx) : length;
}
int32_t LengthToDeviceY(const DcState& s, int32_t length) {
  return Scaled(s) ? ScaleLength(length, s.viewportExt.cy, s.windowExt.cy) : length;
}
// Same ratio with the extents swapped. Rounding can lose the original: with window 3 and viewport
// 1, length 4 becomes 1 on the device and 3 on the way back.
int32_t LengthToLogicalX(const DcState& s, int32_t length) {
  return Scaled(s) ? ScaleLength(length, s.windowExt.cx, s.viewportExt.cx) : length;
}
int32_t LengthToLogicalY(const DcState& s, int32_t length) {
  return Scaled(s) ? ScaleLength(length, s.windowExt.cy, s.viewportExt.cy) : length;
}

}  // namespace detail

using namespace detail;

int32_t SetMapMode(HDC hdc, int32_t mode) {
  DcObject* dc = FindDc(hdc);
  if (!dc || (mode != MM_TEXT && mode != MM_ANISOTROPIC)) return 0;
  RecordIfMetafile(dc, MetaOp::SetMapMode, {mode});
  int32_t previous = dc->state.mapMode;
  // Returning to MM_TEXT discards the extents, so a later MM_ANISOTROPIC starts from 1:1. Setting
  // MM_ANISOTROPIC again keeps the current ones.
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
  // Zero is refused before recording because each extent serves as a divisor in one direction of
  // the mapping.
  if (!dc || x == 0 || y == 0) return 0;
  RecordIfMetafile(dc, MetaOp::SetWindowExt, {x, y});
  if (previous) *previous = dc->state.windowExt;
  // In MM_TEXT the call succeeds but stores nothing, so the mode has to be set first. It is
  // recorded regardless, since on playback the target's mode decides.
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

int32_t IntersectClipRect(HDC hdc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  DcObject* dc = FindDc(hdc);
  if (!dc || IsRecording(dc)) return 0;
  RECT& clip = dc->state.clip;
  const RECT r = MapRect(dc->state, left, top, right, bottom);
  // The clip can only shrink. Disjoint rectangles leave it inverted, which counts as empty: 0..10
  // with 20..30 gives left 20, right 10, and further intersections cannot reopen it.
  clip = RECT{std::max(clip.left, r.left), std::max(clip.top, r.top), std::min(clip.right, r.right),
              std::min(clip.bottom, r.bottom)};
  return clip.left < clip.right && clip.top < clip.bottom ? SIMPLEREGION : NULLREGION;
}

BOOL DPtoLP(HDC hdc, POINT* points, int32_t count) {
  DcObject* dc = FindDc(hdc);
  if (!dc || !points || count < 0) return 0;
  const DcState& s = dc->state;
  for (int32_t i = 0; i < count; ++i) {
    if (s.mapMode == MM_TEXT) {
      points[i] = POINT{points[i].x - s.viewportOrg.x + s.windowOrg.x, points[i].y - s.viewportOrg.y + s.windowOrg.y};
    } else {
      // Undoes the mapping in reverse order: viewport origin off, scale by the swapped signed
      // extents, window origin on. With viewport origin 10 and extent 200, window origin 5 and
      // extent 100, device 51 gives 41 * 100 / 200 = 20.5, rounded to 21, then 26.
      points[i].x = Clamp32(ScaleRound(int64_t(points[i].x) - s.viewportOrg.x, s.windowExt.cx, s.viewportExt.cx) + s.windowOrg.x);
      points[i].y = Clamp32(ScaleRound(int64_t(points[i].y) - s.viewportOrg.y, s.windowExt.cy, s.viewportExt.cy) + s.windowOrg.y);
    }
  }
  return 1;
}

}  // namespace gdi
