// Bitmap creation and direct access.
#include <cstring>

#include "platform/gdi/objects.h"
#include "platform/gdi/raster.h"

namespace gdi {
namespace detail {

// Largest bitmap we make: keeps every byte offset well inside 32 bits of rows and 2 GiB.
constexpr int64_t kMaxBitmapBytes = int64_t(1) << 30;

HBITMAP NewBitmap(int32_t width, int32_t height, int32_t bitsPerPixel) {
  if (width <= 0 || height <= 0 || (bitsPerPixel != 1 && bitsPerPixel != 24 && bitsPerPixel != 32)) return 0;
  int64_t stride = StrideFor(width, bitsPerPixel);
  // The product is computed in 64 bits and tested before anything is allocated. At 32 bits, 16384
  // x 16384 is exactly the limit and passes; one more row is refused.
  if (stride * height > kMaxBitmapBytes || stride > INT32_MAX) return 0;
  auto bitmap = std::make_unique<BitmapObject>();
  InitBitmapObject(bitmap.get(), width, height, bitsPerPixel);
  return HandleTable::Instance().Add(ObjectKind::Bitmap, std::move(bitmap));
}

// Does no checking of its own: the size and depth must already be valid. One-bit bitmaps start
// with all bits set, deeper ones with all bytes zero.
void InitBitmapObject(BitmapObject* bitmap, int32_t width, int32_t height, int32_t bitsPerPixel) {
  bitmap->width = width;
  bitmap->height = height;
  bitmap->bitsPerPixel = bitsPerPixel;
  bitmap->stride = StrideFor(width, bitsPerPixel);
  bitmap->bits.assign(size_t(bitmap->stride) * size_t(height), bitsPerPixel == 1 ? 0xFF : 0x00);
}

BitmapObject* Surface(DcObject* dc) { return dc ? Find<BitmapObject>(dc->bitmap) : nullptr; }

}  // namespace detail

using namespace detail;

HBITMAP CreateBitmap(int32_t width, int32_t height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (planes != 1) return 0;
  HBITMAP handle = NewBitmap(width, height, int32_t(bitsPerPixel));
  BitmapObject* bitmap = Find<BitmapObject>(handle);
  // Either creation failed and handle is 0, or there are no pixels to copy and the bitmap keeps
  // its initial fill.
  if (!bitmap || !bits) return handle;
  // The caller's rows are padded to 16 bits, ours to 32.
  const size_t sourceStride = size_t((int64_t(width) * bitsPerPixel + 15) / 16) * 2;
  // Only bytes that hold pixels are copied. A one-bit row 17 pixels wide has 3 used bytes in a
  // source stride of 4, and the rest of our row keeps its initial fill.
  const size_t used = size_t((int64_t(width) * bitsPerPixel + 7) / 8);
  const auto* source = static_cast<const uint8_t*>(bits);
  for (int32_t y = 0; y < height; ++y) std::memcpy(bitmap->Row(y), source + size_t(y) * sourceStride, used);
  return handle;
}

// out->bits points into the bitmap's own storage, not at a copy, so it must not be used after the
// bitmap is deleted.
bool GetBitmapData(HBITMAP handle, BitmapData* out) {
  BitmapObject* bitmap = Find<BitmapObject>(handle);
  if (!bitmap || !out) return false;
  out->width = bitmap->width;
  out->height = bitmap->height;
  out->bitsPerPixel = bitmap->bitsPerPixel;
  out->stride = bitmap->stride;
  out->bits = bitmap->bits.data();
  return true;
}

}  // namespace gdi
