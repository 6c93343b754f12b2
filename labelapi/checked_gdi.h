// Checked graphics calls: each sets the source location to the caller's module and
// line, makes the platform/gdi call, and on failure reports "<Call>() failed" as a
// platform failure (with errno's text). The result is returned unchanged and the error
// code is never touched.
//
// errno is cleared before each call, so a report shows the layer's own reason, or
// "Error 0" when it gave none.
//
// Header-only on purpose: a module pays the link dependency on platform/gdi only
// when it uses one of these.
#pragma once

#include "labelapi/diagnostics.h"
#include "platform/gdi/gdi.h"

namespace nox {

// GetDC (a window's device context) has no counterpart here: there are no windows;
// a screen-compatible memory context comes from CheckedCreateCompatibleDC(..., 0).

inline gdi::BOOL CheckedBitBlt(const char* module, int32_t line, gdi::HDC dest, int32_t x, int32_t y, int32_t width,
                               int32_t height, gdi::HDC src, int32_t xSrc, int32_t ySrc, gdi::DWORD rop) {
  SetSourceLocation(module, line);
  errno = 0;
  const gdi::BOOL result = gdi::BitBlt(dest, x, y, width, height, src, xSrc, ySrc, rop);
  if (result == 0) ReportPlatformFailure(u"BitBlt() failed");
  return result;
}

inline gdi::HBITMAP CheckedCreateBitmap(const char* module, int32_t line, int32_t width, int32_t height,
                                        gdi::UINT planes, gdi::UINT bitsPerPixel, const void* bits) {
  SetSourceLocation(module, line);
  errno = 0;
  const gdi::HBITMAP result = gdi::CreateBitmap(width, height, planes, bitsPerPixel, bits);
  if (result == 0) ReportPlatformFailure(u"CreateBitmap() failed");
  return result;
}

inline gdi::HDC CheckedCreateCompatibleDC(const char* module, int32_t line, gdi::HDC hdc) {
  SetSourceLocation(module, line);
  errno = 0;
  const gdi::HDC result = gdi::CreateCompatibleDC(hdc);
  if (result == 0) ReportPlatformFailure(u"CreateCompatibleDC() failed");
  return result;
}

inline gdi::BOOL CheckedDeleteBitmap(const char* module, int32_t line, gdi::HBITMAP bitmap) {
  SetSourceLocation(module, line);
  errno = 0;
  const gdi::BOOL result = gdi::DeleteObject(bitmap);
  if (result == 0) ReportPlatformFailure(u"DeleteBitmap() failed");
  return result;
}

inline gdi::BOOL CheckedDeleteDC(const char* module, int32_t line, gdi::HDC hdc) {
  SetSourceLocation(module, line);
  errno = 0;
  const gdi::BOOL result = gdi::DeleteDC(hdc);
  if (result == 0) ReportPlatformFailure(u"DeleteDC() failed");
  return result;
}

inline int32_t CheckedDrawText(const char* module, int32_t line, gdi::HDC hdc, const char16_t* text, int32_t length,
                               gdi::RECT* rect, gdi::UINT format) {
  SetSourceLocation(module, line);
  errno = 0;
  const int32_t result = gdi::DrawTextW(hdc, text, length, rect, format);
  if (result == 0) ReportPlatformFailure(u"DrawText() failed");
  return result;
}

inline int32_t CheckedGetObject(const char* module, int32_t line, gdi::HGDIOBJ object, int32_t size, void* out) {
  SetSourceLocation(module, line);
  errno = 0;
  const int32_t result = gdi::GetObjectW(object, size, out);
  if (result == 0) ReportPlatformFailure(u"GetObject() failed");
  return result;
}

inline gdi::BOOL CheckedGetTextExtentPoint32(const char* module, int32_t line, gdi::HDC hdc, const char16_t* text,
                                             int32_t length, gdi::SIZE* size) {
  SetSourceLocation(module, line);
  errno = 0;
  const gdi::BOOL result = gdi::GetTextExtentPoint32W(hdc, text, length, size);
  if (result == 0) ReportPlatformFailure(u"GetTextExtentPoint32() failed");
  return result;
}

inline gdi::BOOL CheckedPatBlt(const char* module, int32_t line, gdi::HDC hdc, int32_t x, int32_t y, int32_t width,
                               int32_t height, gdi::DWORD rop) {
  SetSourceLocation(module, line);
  errno = 0;
  const gdi::BOOL result = gdi::PatBlt(hdc, x, y, width, height, rop);
  if (result == 0) ReportPlatformFailure(u"PatBlt() failed");
  return result;
}

// Returns the previously selected bitmap, 0 on failure.
inline gdi::HGDIOBJ CheckedSelectBitmap(const char* module, int32_t line, gdi::HDC hdc, gdi::HBITMAP bitmap) {
  SetSourceLocation(module, line);
  errno = 0;
  const gdi::HGDIOBJ result = gdi::SelectObject(hdc, bitmap);
  if (result == 0) ReportPlatformFailure(u"SelectBitmap() failed");
  return result;
}

// Returns the previously selected font, 0 on failure.
inline gdi::HGDIOBJ CheckedSelectFont(const char* module, int32_t line, gdi::HDC hdc, gdi::HFONT font) {
  SetSourceLocation(module, line);
  errno = 0;
  const gdi::HGDIOBJ result = gdi::SelectObject(hdc, font);
  if (result == 0) ReportPlatformFailure(u"SelectFont() failed");
  return result;
}

inline gdi::BOOL CheckedSetRect(const char* module, int32_t line, gdi::RECT* rect, int32_t left, int32_t top,
                                int32_t right, int32_t bottom) {
  SetSourceLocation(module, line);
  errno = 0;
  const gdi::BOOL result = gdi::SetRect(rect, left, top, right, bottom);
  if (result == 0) ReportPlatformFailure(u"SetRect() failed");
  return result;
}

}  // namespace nox
