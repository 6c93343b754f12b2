// Checked graphics calls, on the mechanism of checked_call.h; each reports
// "<Call>() failed".
//
// Header-only on purpose: a module pays the link dependency on platform/gdi only
// when it uses one of these.
#pragma once

#include "labelapi/diagnostics/checked_call.h"
#include "platform/gdi/gdi.h"

namespace nox {

// GetDC (a window's device context) has no counterpart here: there are no windows;
// a screen-compatible memory context comes from CheckedCreateCompatibleDC(..., 0).

inline gdi::BOOL CheckedBitBlt(CallSite where, gdi::HDC dest, int32_t x, int32_t y, int32_t width,
                               int32_t height, gdi::HDC src, int32_t xSrc, int32_t ySrc, gdi::DWORD rop) {
  return CheckedCall(where, u"BitBlt() failed",
                     [&] { return gdi::BitBlt(dest, x, y, width, height, src, xSrc, ySrc, rop); });
}

[[nodiscard]] inline gdi::HBITMAP CheckedCreateBitmap(CallSite where, int32_t width, int32_t height,
                                        gdi::UINT planes, gdi::UINT bitsPerPixel, const void* bits) {
  return CheckedCall(where, u"CreateBitmap() failed",
                     [&] { return gdi::CreateBitmap(width, height, planes, bitsPerPixel, bits); });
}

[[nodiscard]] inline gdi::HDC CheckedCreateCompatibleDC(CallSite where, gdi::HDC hdc) {
  return CheckedCall(where, u"CreateCompatibleDC() failed", [&] { return gdi::CreateCompatibleDC(hdc); });
}

inline gdi::BOOL CheckedDeleteBitmap(CallSite where, gdi::HBITMAP bitmap) {
  return CheckedCall(where, u"DeleteBitmap() failed", [&] { return gdi::DeleteObject(bitmap); });
}

inline gdi::BOOL CheckedDeleteDC(CallSite where, gdi::HDC hdc) {
  return CheckedCall(where, u"DeleteDC() failed", [&] { return gdi::DeleteDC(hdc); });
}

inline int32_t CheckedDrawText(CallSite where, gdi::HDC hdc, const char16_t* text, int32_t length,
                               gdi::RECT* rect, gdi::UINT format) {
  return CheckedCall(where, u"DrawText() failed",
                     [&] { return gdi::DrawTextW(hdc, text, length, rect, format); });
}

inline int32_t CheckedGetObject(CallSite where, gdi::HGDIOBJ object, int32_t size, void* out) {
  return CheckedCall(where, u"GetObject() failed", [&] { return gdi::GetObjectW(object, size, out); });
}

inline gdi::BOOL CheckedGetTextExtentPoint32(CallSite where, gdi::HDC hdc, const char16_t* text,
                                             int32_t length, gdi::SIZE* size) {
  return CheckedCall(where, u"GetTextExtentPoint32() failed",
                     [&] { return gdi::GetTextExtentPoint32W(hdc, text, length, size); });
}

inline gdi::BOOL CheckedPatBlt(CallSite where, gdi::HDC hdc, int32_t x, int32_t y, int32_t width,
                               int32_t height, gdi::DWORD rop) {
  return CheckedCall(where, u"PatBlt() failed", [&] { return gdi::PatBlt(hdc, x, y, width, height, rop); });
}

// Returns the previously selected bitmap, 0 on failure.
[[nodiscard]] inline gdi::HGDIOBJ CheckedSelectBitmap(CallSite where, gdi::HDC hdc, gdi::HBITMAP bitmap) {
  return CheckedCall(where, u"SelectBitmap() failed", [&] { return gdi::SelectObject(hdc, bitmap); });
}

// Returns the previously selected font, 0 on failure.
[[nodiscard]] inline gdi::HGDIOBJ CheckedSelectFont(CallSite where, gdi::HDC hdc, gdi::HFONT font) {
  return CheckedCall(where, u"SelectFont() failed", [&] { return gdi::SelectObject(hdc, font); });
}

}  // namespace nox
