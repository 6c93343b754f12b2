#include "barcode/matrix/recorded_matrix_symbol.h"

#include <cstring>
#include <vector>

#include "barcode/matrix/drawing/symbol_recording.h"
#include "barcode/matrix/matrix_dispatcher.h"

namespace matrix {

namespace {

constexpr int64_t kLargestExtent = INT32_MAX / 4;  // dots; far beyond any label

// Dots per module along one axis: trunc(size / modules x dpi / 2540), at least 1. The
// printed size follows from the whole dots. False when the symbol would not fit the
// device's coordinates.
bool WholeDotsPerModule(int32_t size, int32_t modules, int32_t dpi, int32_t* dots, int32_t* printedSize) {
  const double perModule = double(size) / modules * dpi / 2540.0;
  if (perModule * modules > double(kLargestExtent)) return false;
  *dots = perModule < 1.0 ? 1 : int32_t(perModule);
  *printedSize = int32_t(double(modules) * *dots * 2540.0 / dpi);
  return true;
}

// Frees the recording however the call ends.
class Recording {
 public:
  Recording() : dc_(gdi::CreateMetaFileW(nullptr)) {}
  ~Recording() { Close(); }
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;

  gdi::HDC Dc() const { return dc_; }
  gdi::OwnedMetafile Close() {
    gdi::OwnedMetafile metafile(dc_ != 0 ? gdi::CloseMetaFile(dc_) : 0);
    dc_ = 0;
    return metafile;
  }

 private:
  gdi::HDC dc_;
};

}  // namespace

bool RecordedMatrixSymbol::Record(const gdi::RECT& area, MatrixParams* params, int32_t dpiX, int32_t dpiY,
                                  bool atOwnExtent) {
  gdi::RECT workingArea = area;
  Recording recording;
  SymbolOutcome outcome;
  DispatchSymbol(recording.Dc(), &workingArea, params, &outcome, atOwnExtent ? &modules_ : nullptr);
  metafile_ = recording.Close();
  params->byteCount = 0;
  if (params->result > 0 || !metafile_) return false;

  if (params->type == kMaxiCode) {
    extentX_ = dpiX, extentY_ = dpiY;  // one inch square, whatever the module width
    return true;
  }
  if (outcome.modulesAcross < 1 || outcome.modulesDown < 1) return false;
  int32_t kx = 0, ky = 0;
  if (!WholeDotsPerModule(params->outWidth, outcome.modulesAcross, dpiX, &kx, &params->outWidth) ||
      !WholeDotsPerModule(params->outHeight, outcome.modulesDown, dpiY, &ky, &params->outHeight)) {
    params->result = kMatrixInvalidParameters;
    return false;
  }
  extentX_ = outcome.modulesAcross * kx, extentY_ = outcome.modulesDown * ky;
  keptAsModules_ = outcome.modulesHandedOver;
  if (keptAsModules_) {
    dotsX_ = kx, dotsY_ = ky;
    black_ = params->foreColor == gdi::RGB(0, 0, 0);
    brush_.reset(gdi::CreateSolidBrush(params->foreColor));
    if (!brush_) {
      params->result = kMatrixCreateFailed;
      return false;
    }
  }
  return true;
}

void RecordedMatrixSymbol::Play(gdi::HDC hdc, int32_t left, int32_t top, int32_t extentX, int32_t extentY) const {
  if (keptAsModules_) {
    PaintModules(hdc, left, top);
    return;
  }
  const int32_t saved = gdi::SaveDC(hdc);
  gdi::SetMapMode(hdc, gdi::MM_ANISOTROPIC);
  gdi::SetWindowOrgEx(hdc, 0, 0, nullptr);
  gdi::SetViewportOrgEx(hdc, left, top, nullptr);
  gdi::SetViewportExtEx(hdc, extentX, extentY, nullptr);
  gdi::PlayMetaFile(hdc, metafile_.get());
  if (saved > 0) gdi::RestoreDC(hdc, saved);
}

// Module x of the recording sits at x * X units of a window X * modules wide, played onto
// modules * dotsX_ dots: x * dotsX_ dots exactly, so the same rectangles in dots fill the
// same dots.
void RecordedMatrixSymbol::PaintModules(gdi::HDC hdc, int32_t left, int32_t top) const {
  const int32_t saved = gdi::SaveDC(hdc);
  gdi::SetMapMode(hdc, gdi::MM_TEXT);
  gdi::SetWindowOrgEx(hdc, 0, 0, nullptr);
  gdi::SetViewportOrgEx(hdc, left, top, nullptr);
  if (!BlitModules(hdc)) {
    // Kept between calls, so that a symbol costs no allocation once the first is drawn.
    static thread_local std::vector<gdi::RECT> fills;
    fills.clear();
    ModuleDrawing drawing;
    drawing.moduleWidth = dotsX_;
    drawing.moduleHeight = dotsY_;
    ModuleRectangles(modules_, drawing, fills);
    const gdi::ObjectSelection selected(hdc, brush_.get());
    gdi::PatBltRects(hdc, fills.data(), int32_t(fills.size()), gdi::PATCOPY);
  }
  if (saved > 0) gdi::RestoreDC(hdc, saved);
}

namespace {

constexpr int32_t kImageRoom = 128;  // pixels

// Clears (blackens) pixels [from, to) of a one-bit row.
void Blacken(uint8_t* row, int32_t from, int32_t to) {
  const int32_t first = from / 8, last = (to - 1) / 8;
  const uint8_t head = uint8_t(0xFF >> (from % 8)), tail = uint8_t(0xFF << (7 - (to - 1) % 8));
  if (first == last) {
    row[first] &= uint8_t(~(head & tail));
    return;
  }
  row[first] &= uint8_t(~head);
  if (last > first + 1) std::memset(row + first + 1, 0, size_t(last - first - 1));
  row[last] &= uint8_t(~tail);
}

}  // namespace

// Black modules onto a one-bit target: the symbol as an image of its own, row by row from
// the modules, combined with AND darkens exactly the dots the module rectangles fill, in
// one blit instead of a fill per run. False (nothing drawn) for other targets and colours,
// and for a symbol larger than the target.
bool RecordedMatrixSymbol::BlitModules(gdi::HDC hdc) const {
  gdi::BitmapData target;
  if (!black_ || !gdi::GetBitmapData(gdi::HBITMAP(gdi::GetCurrentObject(hdc, gdi::OBJ_BITMAP)), &target) ||
      target.bitsPerPixel != 1 || extentX_ > target.width || extentY_ > target.height) {
    return false;  // a symbol larger than the target gets no image larger than the target
  }
  // White room past the symbol's right edge lets the blit read whole words to the end.
  const gdi::MemoryCanvas image(extentX_ + kImageRoom, extentY_);
  const gdi::BitmapData bits = image.data();
  if (!image.ok() || bits.bits == nullptr) return false;
  const size_t stride = size_t(bits.stride);
  for (int32_t y = 0; y < modules_.height; ++y) {
    uint8_t* first = bits.bits + size_t(y) * size_t(dotsY_) * stride;
    const uint8_t* row = modules_.Row(y);
    for (int32_t x = 0; x < modules_.width; ++x) {
      if (!row[x]) continue;
      int32_t end = x + 1;
      while (end < modules_.width && row[end]) ++end;
      Blacken(first, x * dotsX_, end * dotsX_);
      x = end;
    }
    for (int32_t copy = 1; copy < dotsY_; ++copy) std::memcpy(first + size_t(copy) * stride, first, stride);
  }
  gdi::BitBlt(hdc, 0, 0, extentX_, extentY_, image.dc(), 0, 0, gdi::SRCAND);
  return true;
}

}  // namespace matrix
