#include "labelapi/drawing/pictures.h"

#include <source_location>
#include <array>

#include "labelapi/diagnostics/log.h"
#include "labelapi/drawing/drawing_target.h"
#include "labelapi/state/rotation.h"
#include "platform/imaging/imaging.h"

namespace nox {
namespace {

constexpr int32_t kMinBoxSide = 10;  // dots
constexpr int32_t kMinTone = 10;
constexpr int32_t kMaxTone = 50;
constexpr int32_t kQuarterTurn = 9000;  // hundredths of a degree
constexpr int32_t kTwoColours = 2;

// Every image made for one picture (loaded or turned, scaled, two-colour), released
// together however the drawing ends.
class PictureImages {
 public:
  PictureImages() = default;
  ~PictureImages() {
    for (size_t i = 0; i < count_; ++i) imaging::ImgClose(images_[i]);
  }
  PictureImages(const PictureImages&) = delete;
  PictureImages& operator=(const PictureImages&) = delete;

  imaging::HIMAGE Keep(imaging::HIMAGE image) {
    if (image != 0 && count_ < images_.size()) images_[count_++] = image;
    return image;
  }
  // The unturned picture is not needed once the turned one exists.
  void ReleaseLast() {
    if (count_ > 0) imaging::ImgClose(images_[--count_]);
  }

 private:
  std::array<imaging::HIMAGE, 3> images_{};
  size_t count_ = 0;
};

// An imaging failure: the error code, then "ImageMan error %d" with the status.
bool ImagingFailed(int32_t code, std::source_location where = std::source_location::current()) {
  const int32_t status = imaging::ImgGetStatus();
  SetError(code, {kDrawingModule, where});
  SetSourceLocation({kDrawingModule, where});
  ReportError(u"ImageMan error %d", status);
  return false;
}

bool ImageFailed(std::source_location where = std::source_location::current()) {
  return ImagingFailed(NOX_ERR_IMAGE, where);
}

// The box on the canvas, in 64 bits so that no caller's value can overflow.
struct PictureBox {
  int64_t left = 0, top = 0, right = 0, bottom = 0;
  int64_t Width() const { return right - left; }
  int64_t Height() const { return bottom - top; }
};

PictureBox BoxFor(int32_t left, int32_t top, int32_t right, int32_t bottom, int64_t pictureWidth,
                  int64_t pictureHeight) {
  PictureBox box{left, top, right, bottom};
  if (right == 0 && bottom == 0) {
    box.right = box.left + pictureWidth;
    box.bottom = box.top + pictureHeight;
  } else if (right == 0) {  // the aspect from the height
    box.right = box.left + pictureWidth * box.Height() / pictureHeight;
  } else if (bottom == 0) {  // the aspect from the width
    box.bottom = box.top + pictureHeight * box.Width() / pictureWidth;
  }
  return box;
}

// Colour and grey pictures get the printer's tone (when it has one) and two colours;
// one- and two-bit pictures are painted as they are. 0 after a failure.
imaging::HIMAGE TwoColourImage(imaging::HIMAGE scaled, PictureImages& images) {
  const gdi::BITMAPINFOHEADER* header = imaging::ImgGetDIBInfo(scaled, nullptr);
  if (header == nullptr) {
    ImageFailed();
    return 0;
  }
  if (header->biBitCount <= 2) return scaled;
  const int32_t tone = ThePrinter().GetPictureTone();  // -1 without a printer; still painted
  if (tone >= kMinTone && tone <= kMaxTone) imaging::ImgAdjustTone(scaled, tone);
  const imaging::HIMAGE reduced =
      images.Keep(imaging::ImgReduceColors(scaled, kTwoColours, imaging::ImgReduceErrorDiffusion));
  if (reduced == 0 || imaging::ImgGetStatus() != imaging::ImgOk) {
    ImageFailed();
    return 0;
  }
  return reduced;
}

}  // namespace

bool DrawPicture(int32_t left, int32_t top, int32_t right, int32_t bottom, const char* fileName) {
  const gdi::HDC target = RequireDrawingTarget();
  if (target == 0) return false;

  PictureImages images;
  imaging::HIMAGE picture = images.Keep(imaging::ImgLoadFile(fileName, 0));
  if (picture == 0 || imaging::ImgGetStatus() != imaging::ImgOk) {
    return ImagingFailed(imaging::ImgGetStatus() == imaging::ImgNotAPicture ? NOX_ERR_INVALID_IMAGE_FILE
                                                                           : NOX_ERR_IMAGE);
  }

  const int32_t quarterTurns = GetRotation();
  if (quarterTurns >= 1 && quarterTurns <= 3) {
    const imaging::HIMAGE turned = imaging::ImgRotate(picture, quarterTurns * kQuarterTurn, 0);
    if (turned == 0) return ImageFailed();
    images.ReleaseLast();
    picture = images.Keep(turned);
  }

  gdi::BITMAPINFOHEADER info;
  if (imaging::ImgGetInfo(picture, &info, nullptr) != imaging::ImgOk || info.biWidth <= 0 || info.biHeight <= 0) {
    return ImageFailed();
  }
  const PictureBox box = BoxFor(left, top, right, bottom, info.biWidth, info.biHeight);
  if (box.Width() < kMinBoxSide || box.Height() < kMinBoxSide) {
    SetError(NOX_ERR_IMAGE, kDrawingModule);  // the box, not the picture: no report
    return false;
  }

  const imaging::HIMAGE scaled = images.Keep(
      imaging::ImgResize(picture, SaturateToInt32(box.Width()), SaturateToInt32(box.Height()), 0, 0));
  if (scaled == 0 || imaging::ImgGetStatus() != imaging::ImgOk) return ImageFailed();

  const imaging::HIMAGE painted = TwoColourImage(scaled, images);
  if (painted == 0) return false;
  const gdi::RECT rect{SaturateToInt32(box.left), SaturateToInt32(box.top), SaturateToInt32(box.right),
                       SaturateToInt32(box.bottom)};
  if (imaging::ImgPaint(painted, target, &rect, 0) != imaging::ImgOk) return ImageFailed();
  return GetError() == NOX_ERR_NONE;
}

}  // namespace nox
