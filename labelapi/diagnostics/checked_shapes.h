// Checked calls for lines and frames, on the mechanism of checked_call.h; each reports
// "<Call>() failed".
#pragma once

#include "labelapi/diagnostics/checked_call.h"
#include "platform/gdi/gdi.h"

namespace nox {

[[nodiscard]] inline gdi::HPEN CheckedCreatePen(CallSite where, int32_t style, int32_t width, gdi::COLORREF color) {
  return CheckedCall(where, u"CreatePen() failed", [&] { return gdi::CreatePen(style, width, color); });
}

// Returns the previously selected pen, 0 on failure.
[[nodiscard]] inline gdi::HGDIOBJ CheckedSelectPen(CallSite where, gdi::HDC hdc, gdi::HPEN pen) {
  return CheckedCall(where, u"SelectPen() failed", [&] { return gdi::SelectObject(hdc, pen); });
}

// Any other object (the frame's hollow brush); returns the previous one, 0 on failure.
[[nodiscard]] inline gdi::HGDIOBJ CheckedSelectObject(CallSite where, gdi::HDC hdc, gdi::HGDIOBJ object) {
  return CheckedCall(where, u"SelectObject() failed", [&] { return gdi::SelectObject(hdc, object); });
}

inline gdi::BOOL CheckedMoveToEx(CallSite where, gdi::HDC hdc, int32_t x, int32_t y) {
  return CheckedCall(where, u"MoveToEx() failed", [&] { return gdi::MoveToEx(hdc, x, y, nullptr); });
}

inline gdi::BOOL CheckedLineTo(CallSite where, gdi::HDC hdc, int32_t x, int32_t y) {
  return CheckedCall(where, u"LineTo() failed", [&] { return gdi::LineTo(hdc, x, y); });
}

inline gdi::BOOL CheckedRectangle(CallSite where, gdi::HDC hdc, int32_t left, int32_t top,
                                  int32_t right, int32_t bottom) {
  return CheckedCall(where, u"Rectangle() failed",
                     [&] { return gdi::Rectangle(hdc, left, top, right, bottom); });
}

}  // namespace nox
