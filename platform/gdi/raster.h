// Device-level raster work on bitmap objects: colour to pixel conversion, spans, fills
// and blits with ternary raster operations. One-bit rows are processed 64 pixels at a
// time with edge masks; colour rows pixel by pixel.
#pragma once

#include <algorithm>

#include "platform/gdi/objects.h"

namespace gdi::detail {

// The pixel value a colour gets on a bitmap of that format: 0 or 1 on one bit (nearest of
// black and white), 0x00RRGGBB otherwise.
uint32_t PixelFromColor(int32_t bitsPerPixel, COLORREF color);
COLORREF ColorFromPixel(int32_t bitsPerPixel, uint32_t pixel);
uint32_t ReadPixel(const BitmapObject& bitmap, int32_t x, int32_t y);
void WritePixel(BitmapObject& bitmap, int32_t x, int32_t y, uint32_t pixel);

// The ternary code (0..255) of a raster operation value.
inline uint8_t Rop3Code(DWORD rop) { return uint8_t(rop >> 16); }
inline bool RopUsesSource(uint8_t code) { return ((code >> 2) & 0x33) != (code & 0x33); }

// Clips r to the other rectangle or the bitmap; false when nothing is left.
inline bool IntersectRects(RECT* r, const RECT& with) {
  r->left = std::max(r->left, with.left);
  r->top = std::max(r->top, with.top);
  r->right = std::min(r->right, with.right);
  r->bottom = std::min(r->bottom, with.bottom);
  return r->left < r->right && r->top < r->bottom;
}
// Clips a same-size block transfer's destination (x, y, width, height) to clip, moving its
// source corner (sx, sy) with it; false when nothing is left.
inline bool ClipBlock(const RECT& clip, int32_t* x, int32_t* y, int32_t* width, int32_t* height, int32_t* sx,
                      int32_t* sy) {
  const int64_t left = std::max<int64_t>(*x, clip.left), top = std::max<int64_t>(*y, clip.top);
  const int64_t right = std::min<int64_t>(int64_t(*x) + *width, clip.right);
  const int64_t bottom = std::min<int64_t>(int64_t(*y) + *height, clip.bottom);
  if (left >= right || top >= bottom) return false;
  *sx = int32_t(*sx + (left - *x)), *sy = int32_t(*sy + (top - *y));
  *x = int32_t(left), *y = int32_t(top), *width = int32_t(right - left), *height = int32_t(bottom - top);
  return true;
}
inline bool ClipToBitmap(const BitmapObject& bitmap, RECT* r) {
  return IntersectRects(r, RECT{0, 0, bitmap.width, bitmap.height});
}

// Pattern operations (the pattern is a solid colour) over device rectangles, each clipped.
void FillDeviceRects(BitmapObject& bitmap, const RECT* rects, size_t count, COLORREF pattern, uint8_t rop3);
inline void FillDeviceRect(BitmapObject& bitmap, RECT r, COLORREF pattern, uint8_t rop3) {
  FillDeviceRects(bitmap, &r, 1, pattern, rop3);
}
// A device rectangle in a pixel value (see PixelFromColor), clipped to the bitmap.
void FillRectPixel(BitmapObject& bitmap, RECT r, uint32_t pixel);
// One row of pixels [x0, x1) in a colour, clipped to the bitmap and to clip.
void FillSpan(BitmapObject& bitmap, int32_t y, int32_t x0, int32_t x1, uint32_t pixel, const RECT& clip);

// Colours that convert between one-bit and colour formats in a blit: one-bit 0 becomes the
// destination's text colour and 1 its background colour; a colour pixel equal to the
// source's background colour becomes 1 and any other 0.
struct BlitColors {
  COLORREF destText = RGB(0, 0, 0);
  COLORREF destBk = RGB(255, 255, 255);
  COLORREF sourceBk = RGB(255, 255, 255);
};

// Same-size block transfer in device pixels; the rectangle is clipped to both bitmaps.
// source may be null for operations without a source, and may equal dest.
void BlitDevice(BitmapObject& dest, int32_t x, int32_t y, int32_t width, int32_t height, const BitmapObject* source,
                int32_t xSrc, int32_t ySrc, uint8_t rop3, COLORREF pattern, const BlitColors& colors);

// Nearest-sample scaling for blits whose source and destination differ in size or
// direction. The source block's device corners (sx0, sy0)-(sx1, sy1) map onto the
// destination corners (dx0, dy0)-(dx1, dy1); a reversed pair mirrors. out receives the part
// of the destination inside clip whose samples fall inside the source, in outBitsPerPixel
// (colours converted to the nearest), placed at (*left, *top). False when nothing is left.
bool ScaleBlock(const BitmapObject& source, int32_t sx0, int32_t sx1, int32_t sy0, int32_t sy1, int32_t dx0,
                int32_t dx1, int32_t dy0, int32_t dy1, const RECT& clip, int32_t outBitsPerPixel, BitmapObject* out,
                int32_t* left, int32_t* top);

// Marks the set bits of a one-bit mask (1 = ink) onto the bitmap at (x, y) in a colour,
// clipped to the bitmap and to clip.
void PaintMask(BitmapObject& dest, int32_t x, int32_t y, const BitmapObject& mask, COLORREF color, const RECT& clip);

// Sizes a plain bitmap object (not in the handle table), white for one bit.
void InitBitmapObject(BitmapObject* bitmap, int32_t width, int32_t height, int32_t bitsPerPixel);
// dest (already sized) becomes source turned counter-clockwise by 1, 2 or 3 quarter turns.
void TurnInto(const BitmapObject& source, BitmapObject& dest, int32_t quarterTurns);

}  // namespace gdi::detail
