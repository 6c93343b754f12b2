// Bitmap services over the imaging layer: quarter turns, packed device-independent
// bitmaps and clipboard copies. Failures are logged under "Bitmap"; none of them sets
// the error code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/gdi/gdi.h"

namespace nox {

struct PackedDib {
  std::unique_ptr<uint8_t[]> bytes;  // header, colour table, rows bottom-up
  size_t size = 0;
  explicit operator bool() const { return bytes != nullptr; }
};

// A new bitmap turned by quarterTurns counter-clockwise (1 to 3), which the caller
// deletes; any other count gives back bitmap itself. 0 for no bitmap or a failure.
[[nodiscard]] gdi::HBITMAP RotateBitmap(gdi::HBITMAP bitmap, int32_t quarterTurns);

// The bitmap as a packed device-independent bitmap; empty on failure.
[[nodiscard]] PackedDib BitmapToDib(gdi::HBITMAP bitmap);

// Puts the bitmap on the clipboard; nothing happens for no bitmap.
void CopyBitmapToClipboard(gdi::HBITMAP bitmap);

}  // namespace nox
