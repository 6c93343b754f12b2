#include "labelapi/barcodes/barcode_drawing.h"

#include <limits>

#include "labelapi/barcodes/barcode_job.h"
#include "labelapi/barcodes/barcode_style.h"
#include "labelapi/diagnostics/checked_gdi.h"
#include "labelapi/drawing/bitmaps.h"
#include "labelapi/drawing/drawing_target.h"
#include "labelapi/printing/printer.h"
#include "labelapi/state/error_code.h"
#include "labelapi/state/rotation.h"

namespace nox {
namespace {

constexpr const char* kModule = "NoxApi7x";
constexpr int64_t kSmallestBoxSide = 10;
// Larger boxes would overflow the engines' areas in 0.01 mm at the lowest resolution.
constexpr int64_t kLargestBoxSide = std::numeric_limits<int32_t>::max() / 16;

enum class Use { Draw, Measure };

bool NoError() { return GetError() == NOX_ERR_NONE; }

// A white one-bit bitmap selected into a screen-compatible memory device context.
class ScratchBitmap {
 public:
  ScratchBitmap(int32_t width, int32_t height) {
    dc_ = CheckedCreateCompatibleDC(kModule, 0);
    if (dc_ == 0) return;
    bitmap_ = CheckedCreateBitmap(kModule, width, height, 1, 1, nullptr);
    if (bitmap_ == 0) return;
    firstBitmap_ = CheckedSelectBitmap(kModule, dc_, bitmap_);
    if (firstBitmap_ == 0) return;
    CheckedPatBlt(kModule, dc_, 0, 0, width, height, gdi::WHITENESS);
  }
  ~ScratchBitmap() {
    if (firstBitmap_ != 0) CheckedSelectBitmap(kModule, dc_, firstBitmap_);
    if (bitmap_ != 0) CheckedDeleteBitmap(kModule, bitmap_);
    if (dc_ != 0) CheckedDeleteDC(kModule, dc_);
  }
  ScratchBitmap(const ScratchBitmap&) = delete;
  ScratchBitmap& operator=(const ScratchBitmap&) = delete;

  bool Ready() const { return firstBitmap_ != 0; }
  gdi::HDC Dc() const { return dc_; }

  // Turns the drawing by quarter turns (1 to 3) in place; false when that failed.
  bool Turn(int32_t quarterTurns) {
    CheckedSelectBitmap(kModule, dc_, firstBitmap_);
    const gdi::HBITMAP turned = RotateBitmap(bitmap_, quarterTurns);
    CheckedDeleteBitmap(kModule, bitmap_);
    bitmap_ = turned;
    if (bitmap_ == 0 || CheckedSelectBitmap(kModule, dc_, bitmap_) == 0) {
      firstBitmap_ = 0;  // the stock bitmap stays selected
      return false;
    }
    return true;
  }

 private:
  gdi::HDC dc_ = 0;
  gdi::HBITMAP bitmap_ = 0;
  gdi::HGDIOBJ firstBitmap_ = 0;
};

// The checks every bar code call makes before it builds a job, in their order.
bool CheckCall(int64_t width, int64_t height) {
  CNoxPrinter& printer = ThePrinter();
  if (printer.GetDotsPerInch() == 0) return false;  // -1 set: no printer
  if (printer.TargetDC() == 0) {
    SetError(NOX_ERR_NO_DEVICE_CONTEXT, kModule);
  } else if (!CurrentBarCodeStyle().set) {
    SetError(NOX_ERR_BAD_BAR_CODE_STYLE, kModule);
  } else if (width < kSmallestBoxSide || height < kSmallestBoxSide || width > kLargestBoxSide ||
             height > kLargestBoxSide) {
    SetError(NOX_ERR_BAD_BAR_CODE_STYLE, kModule);
  }
  return NoError();
}

// The symbol drawn into the scratch bitmap, turned and combined onto the canvas
// (Use::Draw) or only measured. Failures set the error code.
void DrawThroughScratch(BarCodeJob& job, Use use, int32_t left, int32_t top, int32_t width, int32_t height,
                        const char16_t* data) {
  const int32_t quarterTurns = GetRotation();
  const bool crosswise = (quarterTurns & 1) != 0;
  const int32_t scratchWidth = crosswise ? height : width;
  const int32_t scratchHeight = crosswise ? width : height;
  ScratchBitmap scratch(scratchWidth, scratchHeight);
  if (!scratch.Ready()) {
    // Answering success with nothing drawn would hide the failure.
    SetError(NOX_ERR_INVALID_BITMAP_HANDLE, kModule);
    return;
  }
  if (!job.DrawInBox(scratch.Dc(), scratchWidth, scratchHeight, data)) {
    SetError(NOX_ERR_GENERIC, kModule);
    return;
  }
  if (use == Use::Measure) return;
  if (quarterTurns >= 1 && quarterTurns <= 3 && !scratch.Turn(quarterTurns)) {
    SetError(NOX_ERR_INVALID_BITMAP_HANDLE, kModule);
    return;
  }
  CheckedBitBlt(kModule, ThePrinter().TargetDC(), left, top, width, height, scratch.Dc(), 0, 0, gdi::SRCAND);
}

int32_t DrawOrMeasure(Use use, int32_t left, int32_t top, int32_t right, int32_t bottom, const char16_t* data) {
  const int64_t width = int64_t(right) - left;
  const int64_t height = int64_t(bottom) - top;
  if (!CheckCall(width, height)) return 0;

  BarCodeJob job;
  if (job.SetUp(CurrentBarCodeStyle(), ThePrinter().GetDotsPerMetre())) {
    DrawThroughScratch(job, use, left, top, int32_t(width), int32_t(height), data);
  }
  if (job.JobError() != 0) SetError(NOX_ERR_GENERIC, kModule);
  return job.ResultWidth();
}

}  // namespace

bool DrawBarCode(int32_t left, int32_t top, int32_t right, int32_t bottom, const char16_t* data) {
  DrawOrMeasure(Use::Draw, left, top, right, bottom, data);
  return NoError();
}

int32_t GetBarCodeWidth(int32_t left, int32_t top, int32_t right, int32_t bottom, const char16_t* data) {
  const int32_t width = DrawOrMeasure(Use::Measure, left, top, right, bottom, data);
  return NoError() ? width : GetError();
}

}  // namespace nox
