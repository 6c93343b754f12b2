#include "labelapi/drawing/pictures.h"

#include <algorithm>
#include <array>
#include <optional>

#include "labelapi/diagnostics/log.h"
#include "labelapi/drawing/drawing_target.h"
#include "labelapi/drawing/picture_cache.h"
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
  // Hands image over to a new owner.
  imaging::HIMAGE Give(imaging::HIMAGE image) {
    auto end = images_.begin() + count_;
    auto found = std::find(images_.begin(), end, image);
    if (found == end) return 0;
    std::copy(found + 1, end, found);
    --count_;
    return image;
  }

 private:
  std::array<imaging::HIMAGE, 3> images_{};
  size_t count_ = 0;
};

// An imaging failure: the error code, then "ImageMan error %d" with the status.
bool ImagingFailed(int32_t code, int32_t line = __builtin_LINE()) {
  const int32_t status = imaging::ImgGetStatus();
  SetError(code, {kDrawingModule, line});
  SetSourceLocation({kDrawingModule, line});
  ReportError(u"ImageMan error %d", status);
  return false;
}

bool ImageFailed(int32_t line = __builtin_LINE()) {
  return ImagingFailed(NOX_ERR_IMAGE, line);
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
// one- and two-bit pictures are painted as they are. 0 after a failure. toned tells
// which it was.
imaging::HIMAGE TwoColourImage(imaging::HIMAGE scaled, PictureImages& images, bool* toned, int32_t* tone) {
  const gdi::BITMAPINFOHEADER* header = imaging::ImgGetDIBInfo(scaled, nullptr);
  if (header == nullptr) {
    ImageFailed();
    return 0;
  }
  *toned = header->biBitCount > 2;
  if (!*toned) return scaled;
  *tone = ThePrinter().GetPictureTone();  // -1 without a printer; still painted
  if (*tone >= kMinTone && *tone <= kMaxTone) imaging::ImgAdjustTone(scaled, *tone);
  const imaging::HIMAGE reduced =
      images.Keep(imaging::ImgReduceColors(scaled, kTwoColours, imaging::ImgReduceErrorDiffusion));
  if (reduced == 0 || imaging::ImgGetStatus() != imaging::ImgOk) {
    ImageFailed();
    return 0;
  }
  return reduced;
}

bool PaintInBox(imaging::HIMAGE painted, gdi::HDC target, const PictureBox& box) {
  const gdi::RECT rect{SaturateToInt32(box.left), SaturateToInt32(box.top), SaturateToInt32(box.right),
                       SaturateToInt32(box.bottom)};
  if (imaging::ImgPaint(painted, target, &rect, 0) != imaging::ImgOk) return ImageFailed();
  return GetError() == NOX_ERR_NONE;
}

bool BoxTooSmall(const PictureBox& box) {
  if (box.Width() >= kMinBoxSide && box.Height() >= kMinBoxSide) return false;
  SetError(NOX_ERR_IMAGE, kDrawingModule);  // the box, not the picture: no report
  return true;
}

PaintedPictureKey KeyFor(const PictureSource& source, const PictureBox& box, int32_t tone) {
  return PaintedPictureKey{source, SaturateToInt32(box.Width()), SaturateToInt32(box.Height()), tone};
}

// The picture loaded, turned, scaled and given two colours, painted; what was painted
// goes to the cache when the file is still the one identified before loading.
bool LoadAndPaint(int32_t left, int32_t top, int32_t right, int32_t bottom, const char* fileName,
                  const std::optional<PictureSource>& source, gdi::HDC target) {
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
  if (BoxTooSmall(box)) return false;

  const imaging::HIMAGE scaled = images.Keep(
      imaging::ImgResize(picture, SaturateToInt32(box.Width()), SaturateToInt32(box.Height()), 0, 0));
  if (scaled == 0 || imaging::ImgGetStatus() != imaging::ImgOk) return ImageFailed();

  bool toned = false;
  int32_t tone = 0;
  const imaging::HIMAGE painted = TwoColourImage(scaled, images, &toned, &tone);
  if (painted == 0) return false;
  if (!PaintInBox(painted, target, box)) return false;
  imaging::FileIdentity after;
  if (source && imaging::ImgFileIdentity(fileName, &after) && after == source->file) {
    ThePictureCache().Add(KeyFor(*source, box, tone), TurnedPicture{info.biWidth, info.biHeight, toned},
                          images.Give(painted));
  }
  return true;
}

}  // namespace

bool DrawPicture(int32_t left, int32_t top, int32_t right, int32_t bottom, const char* fileName) {
  const gdi::HDC target = RequireDrawingTarget();
  if (target == 0) return false;

  std::optional<PictureSource> source;
  imaging::FileIdentity file;
  if (imaging::ImgFileIdentity(fileName, &file)) source = PictureSource{file, GetRotation()};
  PictureCache& cache = ThePictureCache();
  const std::optional<TurnedPicture> turned = source ? cache.Turned(*source) : std::nullopt;
  if (turned) {
    const PictureBox box = BoxFor(left, top, right, bottom, turned->width, turned->height);
    if (BoxTooSmall(box)) return false;
    const int32_t tone = turned->toned ? ThePrinter().GetPictureTone() : 0;
    const imaging::HIMAGE painted = cache.Find(KeyFor(*source, box, tone));
    if (painted != 0) return PaintInBox(painted, target, box);
  }
  return LoadAndPaint(left, top, right, bottom, fileName, source, target);
}

}  // namespace nox
