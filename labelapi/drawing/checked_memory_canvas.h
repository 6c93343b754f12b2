// A white one-bit bitmap selected into its own screen-compatible memory DC, like
// gdi::MemoryCanvas but made, whitened and given back through checked calls under its
// maker's place: the label's canvas and the bar codes' scratch bitmap.
#pragma once

#include <cstdint>
#include <optional>

#include "labelapi/diagnostics/checked_owned.h"
#include "labelapi/diagnostics/checked_selection.h"

namespace nox {

class CheckedMemoryCanvas {
 public:
  // Asks for the DC and the bitmap (each whatever became of the other); when both exist
  // the bitmap is selected and whitened.
  CheckedMemoryCanvas(CallSite where, int32_t width, int32_t height);
  CheckedMemoryCanvas(const CheckedMemoryCanvas&) = delete;
  CheckedMemoryCanvas& operator=(const CheckedMemoryCanvas&) = delete;

  // Whether the bitmap is selected into the DC.
  bool ok() const { return selection_ && bool(*selection_); }
  gdi::HDC dc() const { return dc_.get(); }
  gdi::HBITMAP bitmap() const { return bitmap_.get(); }

  // Replaces the bitmap by itself turned by quarterTurns (1 to 3) counter-clockwise;
  // false when that failed (then no bitmap of the canvas is selected).
  [[nodiscard]] bool Turn(int32_t quarterTurns);
  // Forgets the handles without giving them back: for an owner that outlives the
  // graphics layer's handle table, which frees them itself.
  void Abandon();

 private:
  void Select();

  // Given back in reverse order: the bitmap is deselected, then deleted, then the DC.
  CallSite where_;
  CheckedOwnedDC dc_;
  CheckedOwnedBitmap bitmap_;
  std::optional<CheckedSelection> selection_;
};

}  // namespace nox
