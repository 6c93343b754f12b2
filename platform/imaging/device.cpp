// Images meet the graphics layer: bitmaps, painting, and the clipboard.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/clipboard/clipboard.h"
#include "platform/gdi/owned.h"
#include "platform/imaging/image_table.h"

namespace imaging {
namespace detail {
namespace {

// Turns stored pictures into device bitmaps, paints them into a rectangle and places them on the
// clipboard. Each entry point resolves the handle first and ends with a status in the shared image
// table, where ImgToClipboard passes on a failure ImgGetDDB left. One-bit pictures reach a bitmap
// by direct row copy and colour ones through SetDIBits, while painting sends both kinds through
// StretchDIBits.
constexpr int32_t kScreenDotsPerInch = 96;

bool IsDeviceContext(gdi::HDC hdc) {
  const gdi::UINT type = gdi::GetObjectType(hdc);
  return type == gdi::OBJ_DC || type == gdi::OBJ_MEMDC;
}

// Describes the picture's rows to the graphics layer: top-down, and for one bit a
// colour table with 0 black and 1 white.
std::unique_ptr<gdi::BITMAPINFO> DescribeRows(const Picture& picture) {
  auto info = std::make_unique<gdi::BITMAPINFO>();
  info->bmiHeader = picture.header;
  // The stored height is positive, so negating it marks the first row in memory as the top one; a
  // positive value here would show the picture upside down.
  info->bmiHeader.biHeight = -picture.height;
  if (picture.bitCount == 1) {
    info->bmiHeader.biClrUsed = 2;
    info->bmiColors[0] = gdi::RGBQUAD{0, 0, 0, 0};
    info->bmiColors[1] = gdi::RGBQUAD{255, 255, 255, 0};
  }
  return info;
}

// One-bit bitmaps share our row layout: rows are copied whole.
bool CopyBilevelRows(const Picture& picture, gdi::HBITMAP bitmap) {
  gdi::BitmapData data;
  // Size and depth must match exactly, since the loop below uses picture.height to index both
  // buffers.
  if (!gdi::GetBitmapData(bitmap, &data) || data.bitsPerPixel != 1 || data.width != picture.width ||
      data.height != picture.height)
    return false;
  // The two strides may be padded differently; copying the smaller keeps each row inside both
  // buffers.
  const size_t bytes = size_t(std::min(data.stride, picture.stride));
  for (int32_t y = 0; y < picture.height; ++y)
    std::memcpy(data.bits + size_t(y) * size_t(data.stride), picture.Row(y), bytes);
  return true;
}

// Colour rows go through SetDIBits, which needs a device context: a scratch one
// stands in for the screen.
bool SetColourRows(const Picture& picture, gdi::HBITMAP bitmap, gdi::HDC hdc) {
  const gdi::OwnedDC scratch(hdc == 0 ? gdi::CreateCompatibleDC(0) : 0);
  const auto info = DescribeRows(picture);
  return gdi::SetDIBits(hdc != 0 ? hdc : scratch.get(), bitmap, 0, gdi::UINT(picture.height), picture.rows.data(),
                        info.get(), gdi::DIB_RGB_COLORS) == picture.height;
}

int32_t DotsPerInch(int32_t pelsPerMeter) {
  // One inch is 0.0254 m, and adding 5000 rounds to nearest: 11811 per metre gives 3004994 / 10000
  // = 300. The product is taken in 64 bits so it cannot overflow; zero or negative gives 96.
  return pelsPerMeter > 0 ? int32_t((int64_t(pelsPerMeter) * 254 + 5000) / 10000) : kScreenDotsPerInch;
}

}  // namespace
}  // namespace detail

gdi::HBITMAP ImgGetDDB(HIMAGE image, gdi::HDC hdc) {
  const detail::Picture* picture = detail::FindPicture(image);
  if (picture == nullptr) return detail::FailImage(ImgBadHandle);
  if (hdc != 0 && !detail::IsDeviceContext(hdc)) return detail::FailImage(ImgBadArgument);
  // Held by an owner so that a failed fill below does not leak it; release() at the end passes it
  // to the caller.
  gdi::OwnedObject bitmap(gdi::CreateBitmap(picture->width, picture->height, 1, gdi::UINT(picture->bitCount), nullptr));
  if (!bitmap) return detail::FailImage(ImgDeviceFailure);
  const bool filled = picture->bitCount == 1 ? detail::CopyBilevelRows(*picture, bitmap.get())
                                             : detail::SetColourRows(*picture, bitmap.get(), hdc);
  if (!filled) return detail::FailImage(ImgDeviceFailure);
  detail::Report(ImgOk);
  return bitmap.release();
}

int32_t ImgPaint(HIMAGE image, gdi::HDC hdc, const gdi::RECT* rect, int32_t flags) {
  const detail::Picture* picture = detail::FindPicture(image);
  if (picture == nullptr) return detail::Report(ImgBadHandle);
  if (rect == nullptr || flags != 0 || rect->right <= rect->left || rect->bottom <= rect->top)
    return detail::Report(ImgBadArgument);
  if (!detail::IsDeviceContext(hdc)) return detail::Report(ImgBadArgument);
  const auto info = detail::DescribeRows(*picture);
  // Widened before subtracting because the edges can lie further apart than 32 bits hold:
  // -2000000000 to 2000000000 is 4000000000, which the next check rejects.
  const int64_t width = int64_t(rect->right) - rect->left, height = int64_t(rect->bottom) - rect->top;
  if (width > INT32_MAX || height > INT32_MAX) return detail::Report(ImgBadArgument);
  const int32_t lines =
      gdi::StretchDIBits(hdc, rect->left, rect->top, int32_t(width), int32_t(height), 0, 0, picture->width,
                         picture->height, picture->rows.data(), info.get(), gdi::DIB_RGB_COLORS, gdi::SRCCOPY);
  return detail::Report(lines > 0 ? ImgOk : ImgDeviceFailure);
}

int32_t ImgToClipboard(HIMAGE image) {
  const detail::Picture* picture = detail::FindPicture(image);
  if (picture == nullptr) return detail::Report(ImgBadHandle);
  const int32_t dotsPerInch = detail::DotsPerInch(picture->xPelsPerMeter);
  const gdi::OwnedObject bitmap(ImgGetDDB(image, 0));
  // ImgGetDDB has already recorded why it failed, so that status is returned unchanged.
  if (!bitmap) return ImgGetStatus();
  const clipboard::Destination destination = clipboard::CopyBitmapToClipboard(bitmap.get(), dotsPerInch);
  return detail::Report(destination == clipboard::Destination::None ? ImgDeviceFailure : ImgOk);
}

}  // namespace imaging
