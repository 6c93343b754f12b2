/*
 * Sizes picture buffers and fills in the bitmap header that describes them. AllocatePicture checks
 * the limits, sets the geometry, fills the rows and then calls RefreshHeader, which copies the
 * fields as they stand, so a later change to them needs another call.
 */
#include "platform/imaging/picture.h"

#include <new>

namespace imaging::detail {

int32_t CheckDimensions(int64_t width, int64_t height) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return ImgTooLarge;
  if (uint64_t(width) * uint64_t(height) * 3 > kMaxDecodedBytes) return ImgTooLarge;
  return ImgOk;
}

// Rounds the row's bits up to whole 32-bit words: 37 pixels at 1 bit give (37 + 31) / 32 = 2
// words, so 8 bytes.
int32_t StrideFor(int32_t width, int32_t bitCount) { return int32_t(((int64_t(width) * bitCount + 31) / 32) * 4); }

int32_t AllocatePicture(Picture& picture, int32_t width, int32_t height, int32_t bitCount, uint8_t fill) {
  if (CheckDimensions(width, height) != ImgOk) return ImgTooLarge;
  picture.width = width;
  picture.height = height;
  picture.bitCount = bitCount;
  picture.stride = StrideFor(width, bitCount);
  try {
    picture.rows.assign(size_t(picture.stride) * size_t(height), fill);
  } catch (const std::bad_alloc&) {
    picture.rows.clear();
    return ImgNoMemory;
  }
  RefreshHeader(picture);
  return ImgOk;
}

void RefreshHeader(Picture& picture) {
  gdi::BITMAPINFOHEADER& h = picture.header;
  h = gdi::BITMAPINFOHEADER{};
  h.biWidth = picture.width;
  h.biHeight = picture.height;
  h.biPlanes = 1;
  h.biBitCount = uint16_t(picture.bitCount);
  h.biCompression = gdi::BI_RGB;
  h.biSizeImage = uint32_t(picture.rows.size());
  h.biXPelsPerMeter = picture.xPelsPerMeter;
  h.biYPelsPerMeter = picture.yPelsPerMeter;
}

}  // namespace imaging::detail
