/*
 * Owns a memory DC and its bitmap through guards, with the selection held separately so that Turn
 * can swap the bitmap under the same DC.
 */
#include "labelapi/drawing/checked_memory_canvas.h"

#include "labelapi/drawing/bitmaps.h"

namespace nox {

CheckedMemoryCanvas::CheckedMemoryCanvas(CallSite where, int32_t width, int32_t height)
    : where_(where),
      dc_(where, CheckedCreateCompatibleDC(where, 0)),
      bitmap_(where, CheckedCreateBitmap(where, width, height, 1, 1, nullptr)) {
  if (!dc_ || !bitmap_) return;
  Select();
  if (ok()) CheckedPatBlt(where_, dc(), 0, 0, width, height, gdi::WHITENESS);
}

void CheckedMemoryCanvas::Select() { selection_.emplace(where_, CheckedSelectBitmap, dc(), bitmap()); }

bool CheckedMemoryCanvas::Turn(int32_t quarterTurns) {
  if (quarterTurns < 1 || quarterTurns > 3) return ok();
  // The old bitmap must leave the DC before it is read and deleted. RotateBitmap runs before reset
  // replaces the handle, so its source still exists.
  selection_.reset();
  bitmap_.reset(RotateBitmap(bitmap(), quarterTurns));
  if (!bitmap_) return false;
  Select();
  return ok();
}

void CheckedMemoryCanvas::Abandon() {
  if (selection_) selection_->Abandon();
  bitmap_.release();
  dc_.release();
}

}  // namespace nox
