// Device-independent bitmap layouts.
#pragma once

#include "platform/gdi/objects.h"

namespace gdi::detail {

// Rows of a DIB with biBitCount bits per pixel, padded to 32 bits.
inline int64_t DibStride(int64_t width, int32_t bitCount) { return ((width * bitCount + 31) / 32) * 4; }

// A new bitmap holding a DIB's picture: 1-bit DIBs become one-bit bitmaps (their colour
// table decides which index is black), 32-bit ones 32-bit bitmaps, the rest 24-bit ones.
// bitsSize bounds every read. 0 when the header is not one we read.
HBITMAP DecodeDib(const BITMAPINFOHEADER& header, const RGBQUAD* colors, size_t colorCount, const uint8_t* bits,
                  size_t bitsSize);
// Entries in the colour table that follows the header (0 for 24 and 32 bits); -1 if invalid.
int64_t DibColorCount(const BITMAPINFOHEADER& header);

}  // namespace gdi::detail
