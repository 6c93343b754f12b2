#include "labelapi/drawing/text_drawing.h"

#include "labelapi/diagnostics/checked_owned.h"
#include "labelapi/diagnostics/checked_selection.h"
#include "labelapi/drawing/bitmaps.h"
#include "labelapi/drawing/drawing_target.h"
#include "labelapi/state/rotation.h"

namespace nox {
namespace {

constexpr gdi::UINT kLayout = gdi::DT_LEFT | gdi::DT_TOP | gdi::DT_NOPREFIX;

bool NoError() { return GetError() == NOX_ERR_NONE; }

// The bounding box of the text laid out from (0, 0) on a device context like the
// canvas's (not the printer's): every line, the widest one's width. False when the
// layout could not be made (the failed call has been reported).
bool LayoutSize(gdi::HDC target, gdi::HFONT font, const char16_t* text, gdi::SIZE* size) {
  gdi::RECT bounds;
  bool laidOut = false;
  {
    const CheckedOwnedDC dc(kDrawingModule, CheckedCreateCompatibleDC(kDrawingModule, target));
    if (!dc) return false;
    const CheckedSelection fontSelection(kDrawingModule, CheckedSelectFont, dc.get(), font);
    laidOut = fontSelection &&
              CheckedDrawText(kDrawingModule, dc.get(), text, -1, &bounds, kLayout | gdi::DT_CALCRECT) != 0;
  }
  size->cx = bounds.right;
  size->cy = bounds.bottom;
  return laidOut;
}

// The text black on white in the bitmap selected into dc for the call.
void DrawTextInto(gdi::HDC dc, gdi::HBITMAP bitmap, gdi::HFONT font, const char16_t* text, gdi::SIZE size) {
  const CheckedSelection bitmapSelection(kDrawingModule, CheckedSelectBitmap, dc, bitmap);
  CheckedPatBlt(kDrawingModule, dc, 0, 0, size.cx, size.cy, gdi::WHITENESS);
  const CheckedSelection fontSelection(kDrawingModule, CheckedSelectFont, dc, font);
  gdi::RECT box{0, 0, size.cx, size.cy};
  CheckedDrawText(kDrawingModule, dc, text, -1, &box, kLayout);
}

// The text black on white in a new one-bit bitmap of exactly its size, turned by the
// rotation; none with -11 when it cannot be made.
CheckedOwnedBitmap RenderText(gdi::HDC dc, gdi::HFONT font, const char16_t* text, gdi::SIZE size) {
  CheckedOwnedBitmap bitmap(kDrawingModule, CheckedCreateBitmap(kDrawingModule, size.cx, size.cy, 1, 1, nullptr));
  if (!bitmap) {
    SetError(NOX_ERR_INVALID_BITMAP_HANDLE, kDrawingModule);
    return bitmap;
  }
  DrawTextInto(dc, bitmap.get(), font, text, size);

  const int32_t quarterTurns = GetRotation();
  if (quarterTurns >= 1 && quarterTurns <= 3) {
    bitmap.reset(RotateBitmap(bitmap.get(), quarterTurns));
    // Drawing nothing and answering success would hide the failure.
    if (!bitmap) SetError(NOX_ERR_INVALID_BITMAP_HANDLE, kDrawingModule);
  }
  return bitmap;
}

// Only the text image takes part: the blit clips to it, so the canvas outside it is
// untouched, and AND lets only black pixels through.
void CombineOntoCanvas(gdi::HDC target, int32_t x, int32_t y, gdi::HDC dc, gdi::HBITMAP textBitmap,
                       gdi::SIZE canvas) {
  const CheckedSelection textSelection(kDrawingModule, CheckedSelectBitmap, dc, textBitmap);
  if (!textSelection) return;
  CheckedBitBlt(kDrawingModule, target, x, y, canvas.cx, canvas.cy, dc, 0, 0, gdi::SRCAND);
}

}  // namespace

bool DrawTextXY(int32_t x, int32_t y, NOX_HFONT font, const char16_t* text) {
  CNoxPrinter& printer = ThePrinter();
  if (printer.GetPrinterDC() == 0) return false;  // -1 set
  const gdi::HDC target = RequireDrawingTarget();
  if (target == 0) return false;
  if (font == 0) {
    SetError(NOX_ERR_BAD_FONT_HANDLE, kDrawingModule);
    return false;
  }
  if (text == nullptr || text[0] == 0) return true;  // nothing to draw

  gdi::SIZE textSize;
  if (!LayoutSize(target, font, text, &textSize)) {
    SetError(NOX_ERR_INVALID_BITMAP_HANDLE, kDrawingModule);
    return false;
  }
  const gdi::SIZE canvas{printer.GetLabelWidth(), printer.GetLabelHeight()};
  if (!NoError()) return false;
  if (textSize.cx <= 0 || textSize.cy <= 0) return true;  // line breaks only: no pixels

  if (x < 0) x = canvas.cx < textSize.cx ? 0 : (canvas.cx - textSize.cx) / 2;
  if (y < 0) y = 0;

  const CheckedOwnedDC dc(kDrawingModule, CheckedCreateCompatibleDC(kDrawingModule, target));
  if (!dc) {
    SetError(NOX_ERR_INVALID_BITMAP_HANDLE, kDrawingModule);
    return false;
  }
  const CheckedOwnedBitmap textBitmap = RenderText(dc.get(), font, text, textSize);
  if (textBitmap) CombineOntoCanvas(target, x, y, dc.get(), textBitmap.get(), canvas);
  return NoError();
}

}  // namespace nox
