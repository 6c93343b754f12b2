/*
 * Draws straight lines and rectangular frames in black on the current drawing target. Both
 * functions first require that target, select their tool into it and put the previous one back
 * before returning. Success is read from the shared error code, so the caller must have cleared it
 * beforehand, as the exports do through Reset::Yes.
 */
#include "labelapi/graphics.h"

#include "labelapi/checked_shapes.h"
#include "labelapi/drawing_target.h"

namespace nox {
namespace {

constexpr int32_t kMinFrameThickness = 1;
constexpr int32_t kMaxFrameThickness = 8;

}  // namespace

bool DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t thickness) {
  const gdi::HDC target = RequireDrawingTarget(__LINE__);
  if (target == 0) return false;
  const gdi::HPEN pen =
      CheckedCreatePen(kDrawingModule, __LINE__, gdi::PS_SOLID, thickness, gdi::RGB(0, 0, 0));
  if (pen == 0) return true;  // reported; platform failures set no error code
  const gdi::HGDIOBJ previousPen = CheckedSelectPen(kDrawingModule, __LINE__, target, pen);
  if (previousPen != 0) {
    // LineTo starts at the current position, so without a successful move the line would begin at
    // the wrong point.
    if (CheckedMoveToEx(kDrawingModule, __LINE__, target, x1, y1) != 0) {
      CheckedLineTo(kDrawingModule, __LINE__, target, x2, y2);
    }
    // The pen must be out of the target before it is deleted.
    CheckedSelectPen(kDrawingModule, __LINE__, target, previousPen);
  }
  gdi::DeleteObject(pen);
  return GetError() == NOX_ERR_NONE;
}

bool DrawRectangle(int32_t x, int32_t y, int32_t width, int32_t height, int32_t thickness) {
  const gdi::HDC target = RequireDrawingTarget(__LINE__);
  if (target == 0) return false;
  if (thickness < kMinFrameThickness || thickness > kMaxFrameThickness || width < thickness ||
      height < thickness) {
    SetError(NOX_ERR_BAD_THICKNESS, kDrawingModule, __LINE__);
    return false;
  }
  // A hollow brush keeps Rectangle from filling the inside, so what is already on the label there
  // survives.
  const gdi::HGDIOBJ previousBrush =
      CheckedSelectObject(kDrawingModule, __LINE__, target, gdi::GetStockObject(gdi::HOLLOW_BRUSH));
  // The canvas's own pen (solid black, one dot) draws every outline.
  int64_t left = x, top = y, right = int64_t(x) + width, bottom = int64_t(y) + height;
  for (int32_t ring = 0; ring < thickness; ++ring) {
    // Each ring lies one dot further in. With x 10, width 100 and thickness 3 the horizontal
    // bounds are 11 to 109, 12 to 108 and 13 to 107. The 64-bit edges cannot overflow and are
    // clamped only when drawn.
    ++left, ++top, --right, --bottom;
    CheckedRectangle(kDrawingModule, __LINE__, target, SaturateToInt32(left), SaturateToInt32(top),
                     SaturateToInt32(right), SaturateToInt32(bottom));
  }
  if (previousBrush != 0) CheckedSelectObject(kDrawingModule, __LINE__, target, previousBrush);
  return GetError() == NOX_ERR_NONE;
}

}  // namespace nox
