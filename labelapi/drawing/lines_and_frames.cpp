#include "labelapi/drawing/lines_and_frames.h"

#include <algorithm>
#include <cmath>

#include "labelapi/diagnostics/checked_selection.h"
#include "labelapi/diagnostics/checked_shapes.h"
#include "labelapi/drawing/drawing_target.h"
#include "platform/gdi/owned.h"

namespace nox {
namespace {

constexpr int32_t kMinFrameThickness = 1;
constexpr int32_t kMaxFrameThickness = 8;

// Line ends are kept within this distance of the origin: far beyond any canvas plus
// the widest pen, and small enough that the graphics layer's arithmetic cannot
// overflow on them.
constexpr double kLineLimit = double(1 << 24);

struct LineEnds {
  double x1, y1, x2, y2;
};

// Cuts the line to the square of kLineLimit (Liang-Barsky). Ends inside it stay as
// they are, so every line a label can show is drawn exactly. False when nothing of
// the line is inside.
bool ClipToLimit(LineEnds* line) {
  const double dx = line->x2 - line->x1, dy = line->y2 - line->y1;
  double enter = 0.0, leave = 1.0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {line->x1 + kLineLimit, kLineLimit - line->x1, line->y1 + kLineLimit, kLineLimit - line->y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0) enter = std::max(enter, t);
    else leave = std::min(leave, t);
  }
  if (enter > leave) return false;
  const LineEnds whole = *line;
  if (enter > 0.0) {
    line->x1 = std::round(whole.x1 + enter * dx);
    line->y1 = std::round(whole.y1 + enter * dy);
  }
  if (leave < 1.0) {
    line->x2 = std::round(whole.x1 + leave * dx);
    line->y2 = std::round(whole.y1 + leave * dy);
  }
  return true;
}

}  // namespace

bool DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t thickness) {
  const gdi::HDC target = RequireDrawingTarget();
  if (target == 0) return false;
  LineEnds ends{double(x1), double(y1), double(x2), double(y2)};
  if (!ClipToLimit(&ends)) return true;  // nowhere near the canvas
  const gdi::OwnedObject pen(CheckedCreatePen(kDrawingModule, gdi::PS_SOLID, thickness, gdi::RGB(0, 0, 0)));
  if (!pen) return true;  // reported; platform failures set no error code
  const CheckedSelection penSelection(kDrawingModule, CheckedSelectPen, target, pen.get());
  if (penSelection && CheckedMoveToEx(kDrawingModule, target, int32_t(ends.x1), int32_t(ends.y1)) != 0) {
    CheckedLineTo(kDrawingModule, target, int32_t(ends.x2), int32_t(ends.y2));
  }
  return GetError() == NOX_ERR_NONE;
}

bool DrawRectangle(int32_t x, int32_t y, int32_t width, int32_t height, int32_t thickness) {
  const gdi::HDC target = RequireDrawingTarget();
  if (target == 0) return false;
  if (thickness < kMinFrameThickness || thickness > kMaxFrameThickness || width < thickness ||
      height < thickness) {
    SetError(NOX_ERR_BAD_THICKNESS, kDrawingModule);
    return false;
  }
  const CheckedSelection brushSelection(kDrawingModule, CheckedSelectObject, target,
                                        gdi::GetStockObject(gdi::HOLLOW_BRUSH));
  // The canvas's own pen (solid black, one dot) draws every outline.
  int64_t left = x, top = y, right = int64_t(x) + width, bottom = int64_t(y) + height;
  for (int32_t ring = 0; ring < thickness; ++ring) {
    ++left, ++top, --right, --bottom;
    CheckedRectangle(kDrawingModule, target, SaturateToInt32(left), SaturateToInt32(top),
                     SaturateToInt32(right), SaturateToInt32(bottom));
  }
  return GetError() == NOX_ERR_NONE;
}

}  // namespace nox
