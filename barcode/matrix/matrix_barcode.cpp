// The entry: record, then play back with every module on whole device dots.
#include "barcode/matrix/matrix_barcode.h"

#include <cstdint>

#include "barcode/matrix/matrix_dispatcher.h"
#include "platform/gdi/owned.h"

namespace matrix {

namespace {

struct PlaybackExtent {
  int32_t x = 0, y = 0;
};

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
  gdi::HMETAFILE Close() {
    if (dc_ != 0) metafile_.reset(gdi::CloseMetaFile(dc_));
    dc_ = 0;
    return metafile_.get();
  }

 private:
  gdi::HDC dc_;
  gdi::OwnedMetafile metafile_;
};

void PlayBack(gdi::HDC hdc, gdi::HMETAFILE metafile, const gdi::RECT& area, PlaybackExtent extent) {
  const int32_t logX = gdi::GetDeviceCaps(hdc, gdi::LOGPIXELSX);
  const int32_t logY = gdi::GetDeviceCaps(hdc, gdi::LOGPIXELSY);
  const int32_t saved = gdi::SaveDC(hdc);
  gdi::SetMapMode(hdc, gdi::MM_ANISOTROPIC);
  gdi::SetWindowOrgEx(hdc, 0, 0, nullptr);
  gdi::SetViewportOrgEx(hdc, int32_t(int64_t(logX) * area.left / 2540), int32_t(int64_t(logY) * area.top / 2540),
                        nullptr);
  gdi::SetViewportExtEx(hdc, extent.x, extent.y, nullptr);
  gdi::PlayMetaFile(hdc, metafile);
  if (saved > 0) gdi::RestoreDC(hdc, saved);
}

}  // namespace

int32_t DrawMatrixBarcode(gdi::HDC hdc, const gdi::RECT* area, MatrixParams* params, int32_t givenResolution,
                          int32_t dpiX, int32_t dpiY) {
  if (params == nullptr) return 0;
  if (area == nullptr || dpiX <= 0 || dpiY <= 0) {
    params->result = kMatrixInvalidParameters;
    params->byteCount = 0;
    return 0;
  }
  gdi::RECT workingArea = *area;
  Recording recording;
  SymbolOutcome outcome;
  DispatchSymbol(recording.Dc(), &workingArea, params, &outcome);
  const gdi::HMETAFILE metafile = recording.Close();
  params->byteCount = 0;
  if (params->result > 0 || metafile == 0) return 0;

  PlaybackExtent extent;
  if (params->type == kMaxiCode) {
    extent = {dpiX, dpiY};  // one inch square, whatever the module width
  } else {
    if (outcome.modulesAcross < 1 || outcome.modulesDown < 1) return 0;
    int32_t kx = 0, ky = 0;
    if (!WholeDotsPerModule(params->outWidth, outcome.modulesAcross, dpiX, &kx, &params->outWidth) ||
        !WholeDotsPerModule(params->outHeight, outcome.modulesDown, dpiY, &ky, &params->outHeight)) {
      params->result = kMatrixInvalidParameters;
      return 0;
    }
    extent = {outcome.modulesAcross * kx, outcome.modulesDown * ky};
  }
  if (hdc == 0) return 0;
  if (givenResolution == 0) {
    extent.x = int32_t(int64_t(gdi::GetDeviceCaps(hdc, gdi::LOGPIXELSX)) * extent.x / dpiX);
    extent.y = int32_t(int64_t(gdi::GetDeviceCaps(hdc, gdi::LOGPIXELSY)) * extent.y / dpiY);
  }
  PlayBack(hdc, metafile, *area, extent);
  return 0;
}

}  // namespace matrix
