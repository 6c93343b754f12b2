// Checked calls for lines and frames, in the pattern of checked_gdi.h: each sets the
// source location to the caller's module and line, makes the platform/gdi call, and on
// failure reports "<Call>() failed" as a platform failure. The result is returned
// unchanged and the error code is never touched.
#pragma once

#include "labelapi/diagnostics.h"
#include "platform/gdi/gdi.h"

namespace nox {

inline gdi::HPEN CheckedCreatePen(const char* module, int32_t line, int32_t style, int32_t width,
                                  gdi::COLORREF color) {
  SetSourceLocation(module, line);
  errno = 0;
  const gdi::HPEN result = gdi::CreatePen(style, width, color);
  if (result == 0) ReportPlatformFailure(u"CreatePen() failed");
  return result;
}

// Returns the previously selected pen, 0 on failure.
inline gdi::HGDIOBJ CheckedSelectPen(const char* module, int32_t line, gdi::HDC hdc, gdi::HPEN pen) {
  SetSourceLocation(module, line);
  errno = 0;
  const gdi::HGDIOBJ result = gdi::SelectObject(hdc, pen);
  if (result == 0) ReportPlatformFailure(u"SelectPen() failed");
  return result;
}

// Any other object (the frame's hollow brush); returns the previous one, 0 on failure.
inline gdi::HGDIOBJ CheckedSelectObject(const char* module, int32_t line, gdi::HDC hdc, gdi::HGDIOBJ object) {
  SetSourceLocation(module, line);
  errno = 0;
  const gdi::HGDIOBJ result = gdi::SelectObject(hdc, object);
  if (result == 0) ReportPlatformFailure(u"SelectObject() failed");
  return result;
}

inline gdi::BOOL CheckedMoveToEx(const char* module, int32_t line, gdi::HDC hdc, int32_t x, int32_t y) {
  SetSourceLocation(module, line);
  errno = 0;
  const gdi::BOOL result = gdi::MoveToEx(hdc, x, y, nullptr);
  if (result == 0) ReportPlatformFailure(u"MoveToEx() failed");
  return result;
}

inline gdi::BOOL CheckedLineTo(const char* module, int32_t line, gdi::HDC hdc, int32_t x, int32_t y) {
  SetSourceLocation(module, line);
  errno = 0;
  const gdi::BOOL result = gdi::LineTo(hdc, x, y);
  if (result == 0) ReportPlatformFailure(u"LineTo() failed");
  return result;
}

inline gdi::BOOL CheckedRectangle(const char* module, int32_t line, gdi::HDC hdc, int32_t left, int32_t top,
                                  int32_t right, int32_t bottom) {
  SetSourceLocation(module, line);
  errno = 0;
  const gdi::BOOL result = gdi::Rectangle(hdc, left, top, right, bottom);
  if (result == 0) ReportPlatformFailure(u"Rectangle() failed");
  return result;
}

}  // namespace nox
