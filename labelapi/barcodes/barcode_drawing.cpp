#include "labelapi/barcodes/barcode_drawing.h"

#include <cstring>
#include <limits>

#include "labelapi/barcodes/barcode_job.h"
#include "labelapi/barcodes/barcode_style.h"
#include "labelapi/diagnostics/checked_gdi.h"
#include "labelapi/drawing/checked_memory_canvas.h"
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
  CheckedMemoryCanvas scratch(kModule, scratchWidth, scratchHeight);
  if (!scratch.ok()) {
    // Answering success with nothing drawn would hide the failure.
    SetError(NOX_ERR_INVALID_BITMAP_HANDLE, kModule);
    return;
  }
  if (!job.DrawInBox(scratch.dc(), scratchWidth, scratchHeight, data)) {
    SetError(NOX_ERR_GENERIC, kModule);
    return;
  }
  if (use == Use::Measure) return;
  if (job.SymbolExceedsBox(scratchWidth, scratchHeight)) {
    // Cut off by its box, the symbol would not read: refused like a box too small.
    // Measuring still answers its width, which is how a caller sizes a box for it.
    job.ReportSymbolExceedsBox(scratchWidth, scratchHeight);
    SetError(NOX_ERR_BAD_BAR_CODE_STYLE, kModule);
    return;
  }
  if (quarterTurns >= 1 && quarterTurns <= 3 && !scratch.Turn(quarterTurns)) {
    SetError(NOX_ERR_INVALID_BITMAP_HANDLE, kModule);
    return;
  }
  CheckedBitBlt(kModule, ThePrinter().TargetDC(), left, top, width, height, scratch.dc(), 0, 0, gdi::SRCAND);
}

// The AND of every byte seen, kept as a word and folded once at the end: one test per
// box instead of one per word keeps the loops free of branches (a box on a label is
// almost always blank).
struct ByteAnd {
  uint64_t words = ~uint64_t(0);
  uint8_t bytes = 0xFF;

  void Add(const uint8_t* data, size_t count) {
    size_t k = 0;
    for (; k + 8 <= count; k += 8) {
      uint64_t word;
      std::memcpy(&word, data + k, 8);
      words &= word;
    }
    for (; k < count; ++k) bytes &= data[k];
  }
  bool AllWhite() const { return words == ~uint64_t(0) && bytes == 0xFF; }
};

// Whether the box lies within the target's one-bit surface, which *surface then describes
// (false when the surface cannot be read or the box leaves it: the scratch path answers).
bool BoxOnSurface(gdi::HDC target, int32_t left, int32_t top, int32_t width, int32_t height,
                  gdi::BitmapData* surface) {
  return gdi::GetBitmapData(gdi::HBITMAP(gdi::GetCurrentObject(target, gdi::OBJ_BITMAP)), surface) &&
         surface->bitsPerPixel == 1 && left >= 0 && top >= 0 && width <= surface->width - left &&
         height <= surface->height - top;
}

// Whether every dot of the box, which lies on the surface, is white. The bits of the box's
// first and last bytes that lie outside it count as white.
bool BoxIsBlank(const gdi::BitmapData& surface, int32_t left, int32_t top, int32_t width, int32_t height) {
  const int32_t firstByte = left / 8, lastByte = (left + width - 1) / 8;
  const uint8_t outsideHead = uint8_t(~(0xFF >> (left % 8)));
  const uint8_t outsideTail = uint8_t(0xFF >> ((left + width - 1) % 8 + 1));
  const size_t inner = firstByte == lastByte ? 0 : size_t(lastByte - firstByte - 1);
  ByteAnd all;
  for (int32_t y = top; y < top + height; ++y) {
    const uint8_t* row = surface.bits + size_t(y) * size_t(surface.stride);
    if (firstByte == lastByte) {
      all.bytes &= uint8_t(row[firstByte] | outsideHead | outsideTail);
    } else {
      all.bytes &= uint8_t(row[firstByte] | outsideHead) & uint8_t(row[lastByte] | outsideTail);
      all.Add(row + firstByte + 1, inner);
    }
  }
  return all.AllWhite();
}

// A symbol without a turn into a box that is still blank, or one that paints only black:
// drawing it straight onto the canvas, clipped to the box, paints the dots the scratch
// bitmap combined with AND would (white onto white and black onto anything change nothing
// else), without the scratch and the blit. A two-dimensional symbol larger than its box
// is refused, as through the scratch, before anything is drawn.
bool DrawStraightIn(BarCodeJob& job, int32_t left, int32_t top, int32_t width, int32_t height, const char16_t* data) {
  if (!job.PrepareInBox(width, height, data)) {
    SetError(NOX_ERR_GENERIC, kModule);
    return true;
  }
  if (job.SymbolExceedsBox(width, height)) {
    job.ReportSymbolExceedsBox(width, height);
    SetError(NOX_ERR_BAD_BAR_CODE_STYLE, kModule);
    return true;
  }
  const gdi::HDC target = ThePrinter().TargetDC();
  const int32_t saved = gdi::SaveDC(target);
  if (saved <= 0) return false;
  gdi::SetViewportOrgEx(target, left, top, nullptr);
  gdi::IntersectClipRect(target, 0, 0, width, height);
  if (!job.DrawPrepared(target)) SetError(NOX_ERR_GENERIC, kModule);
  gdi::RestoreDC(target, saved);
  return true;
}

// Whether the job's symbol draws only black (no white fill, background or text).
bool PaintsOnlyBlack(const BarCodeJob& job) {
  return job.Linear() != nullptr ? linear::PaintsOnlyBlack(*job.Linear()) : matrix::PaintsOnlyBlack(*job.Matrix());
}

bool CanDrawStraightIn(const BarCodeJob& job, Use use, int32_t left, int32_t top, int32_t width, int32_t height) {
  if (use != Use::Draw || GetRotation() != 0) return false;
  const gdi::HDC target = ThePrinter().TargetDC();
  gdi::POINT origin{0, 0};  // the box's logical corner is its device corner
  if (gdi::GetMapMode(target) != gdi::MM_TEXT || !gdi::LPtoDP(target, &origin, 1) || origin.x != 0 || origin.y != 0) {
    return false;
  }
  gdi::BitmapData surface;
  if (!BoxOnSurface(target, left, top, width, height, &surface)) return false;
  // Black alone only darkens dots, as the AND would: the box needs no look.
  return PaintsOnlyBlack(job) || BoxIsBlank(surface, left, top, width, height);
}

int32_t DrawOrMeasure(Use use, int32_t left, int32_t top, int32_t right, int32_t bottom, const char16_t* data) {
  const int64_t width = int64_t(right) - left;
  const int64_t height = int64_t(bottom) - top;
  if (!CheckCall(width, height)) return 0;

  BarCodeJob job;
  if (job.SetUp(CurrentBarCodeStyle(), ThePrinter().GetDotsPerMetre())) {
    const bool straight = CanDrawStraightIn(job, use, left, top, int32_t(width), int32_t(height)) &&
                          DrawStraightIn(job, left, top, int32_t(width), int32_t(height), data);
    if (!straight) DrawThroughScratch(job, use, left, top, int32_t(width), int32_t(height), data);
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
