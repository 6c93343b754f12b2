/*
 * Converts bitmaps by way of packed device-independent bytes, since the imaging layer takes those
 * rather than a bitmap handle. RotateBitmap and CopyBitmapToClipboard both start with BitmapToDib,
 * load its bytes as an image, and close the images they opened. After each imaging call the
 * layer's status is logged at once, before a later call can replace it.
 */
#include "labelapi/drawing/bitmaps.h"

#include "labelapi/diagnostics/checked_gdi.h"
#include "labelapi/diagnostics/checked_owned.h"
#include "labelapi/diagnostics/log.h"
#include "platform/imaging/imaging.h"

namespace nox {
namespace {

constexpr const char* kModule = "Bitmap";

// Logs "<call>() failed - error %d" when the imaging layer's last status is not success.
void LogImagingStatus(const char16_t* format, std::source_location where = std::source_location::current()) {
  int32_t status = imaging::ImgGetStatus();
  if (status == imaging::ImgOk) return;
  // The default argument is evaluated in the caller, so the log names the place that made the
  // imaging call, not this helper.
  SetSourceLocation({kModule, where});
  DebugLog(format, status);
}

// The picture as a bitmap compatible with the screen.
gdi::HBITMAP ScreenBitmap(imaging::HIMAGE image) {
  const CheckedOwnedDC screen(kModule, CheckedCreateCompatibleDC(kModule, 0));
  const gdi::HBITMAP bitmap = imaging::ImgGetDDB(image, screen.get());
  LogImagingStatus(u"ImgGetDDB() failed - error %d");
  return bitmap;
}

}  // namespace

PackedDib BitmapToDib(gdi::HBITMAP bitmap) {
  PackedDib dib;
  gdi::BITMAP info;
  if (bitmap == 0 || CheckedGetObject(kModule, bitmap, sizeof info, &info) == 0) return dib;
  dib.bytes = gdi::BitmapToPackedDib(bitmap, &dib.size);
  if (!dib) {
    SetSourceLocation(kModule);
    ReportPlatformFailure(u"GetDIBits() failed");
    // Keeps an empty result consistent: no bytes and size 0.
    dib.size = 0;
  }
  return dib;
}

gdi::HBITMAP RotateBitmap(gdi::HBITMAP bitmap, int32_t quarterTurns) {
  if (bitmap == 0) return 0;
  // This returns the caller's own handle, so an owner must check the range before resetting itself
  // to the result, as CheckedMemoryCanvas::Turn does.
  if (quarterTurns < 1 || quarterTurns > 3) return bitmap;
  PackedDib dib = BitmapToDib(bitmap);
  if (!dib) return 0;

  imaging::HIMAGE image = imaging::ImgFromDIB(dib.bytes.get(), dib.size);
  LogImagingStatus(u"ImgFromDIB() failed - error %d");
  // The angle is in hundredths of a degree: 3 quarter turns give 27000, or 270 degrees.
  imaging::HIMAGE turned = imaging::ImgRotate(image, quarterTurns * 9000, 0);
  LogImagingStatus(u"ImgRotate() failed - error %d");
  const gdi::HBITMAP result = ScreenBitmap(turned);
  if (image != 0) imaging::ImgClose(image);
  if (turned != 0) imaging::ImgClose(turned);
  return result;
}

void CopyBitmapToClipboard(gdi::HBITMAP bitmap) {
  if (bitmap == 0) return;
  PackedDib dib = BitmapToDib(bitmap);
  if (!dib) return;
  imaging::HIMAGE image = imaging::ImgFromDIB(dib.bytes.get(), dib.size);
  LogImagingStatus(u"ImgFromDIB() failed - error %d");
  if (image == 0) return;
  imaging::ImgToClipboard(image);
  LogImagingStatus(u"ImgToClipboard() failed - error %d");
  imaging::ImgClose(image);
}

}  // namespace nox
