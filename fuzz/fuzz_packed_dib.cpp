// Any bytes as a packed device-independent bitmap; what loads must pack again and load
// back to the same pixels.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/gdi/gdi.h"
#include "platform/gdi/owned.h"

namespace {

bool Pixels(gdi::HBITMAP bitmap, gdi::BitmapData* data) {
  if (!gdi::GetBitmapData(bitmap, data)) return false;
  if (data->width < 1 || data->height < 1 || data->stride % 4 != 0) std::abort();
  if (int64_t(data->stride) * 8 < int64_t(data->width) * data->bitsPerPixel) std::abort();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const gdi::OwnedObject bitmap(gdi::PackedDibToBitmap(data, size));
  if (!bitmap) return 0;
  gdi::BitmapData first;
  if (!Pixels(bitmap.get(), &first)) std::abort();
  size_t packedSize = 0;
  std::unique_ptr<uint8_t[]> packed = gdi::BitmapToPackedDib(bitmap.get(), &packedSize);
  if (!packed) std::abort();
  const gdi::OwnedObject again(gdi::PackedDibToBitmap(packed.get(), packedSize));
  if (!again) std::abort();
  gdi::BitmapData second;
  if (!Pixels(again.get(), &second)) std::abort();
  if (first.width != second.width || first.height != second.height || first.bitsPerPixel != second.bitsPerPixel)
    std::abort();
  // Compare the meaningful bits of each row; padding bits are not part of the picture.
  const int64_t rowBits = int64_t(first.width) * first.bitsPerPixel;
  for (int32_t y = 0; y < first.height; ++y) {
    const uint8_t* a = first.bits + size_t(y) * size_t(first.stride);
    const uint8_t* b = second.bits + size_t(y) * size_t(second.stride);
    if (std::memcmp(a, b, size_t(rowBits / 8)) != 0) std::abort();
    if (rowBits % 8) {
      const uint8_t mask = uint8_t(0xFF00 >> (rowBits % 8));
      if ((a[rowBits / 8] & mask) != (b[rowBits / 8] & mask)) std::abort();
    }
  }
  return 0;
}
