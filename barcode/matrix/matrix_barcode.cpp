// The entry: record, then play back with every module on whole device dots.
#include "barcode/matrix/matrix_barcode.h"

#include <cstdint>

#include "barcode/matrix/recorded_matrix_symbol.h"

namespace matrix {

int32_t DrawMatrixBarcode(gdi::HDC hdc, const gdi::RECT* area, MatrixParams* params, int32_t givenResolution,
                          int32_t dpiX, int32_t dpiY) {
  if (params == nullptr) return 0;
  if (area == nullptr || dpiX <= 0 || dpiY <= 0) {
    params->result = kMatrixInvalidParameters;
    params->byteCount = 0;
    return 0;
  }
  RecordedMatrixSymbol symbol;
  // Record runs before hdc is tested, so a call that only measures still gets its results in
  // params.
  if (!symbol.Record(*area, params, dpiX, dpiY, givenResolution != 0) || hdc == 0) return 0;
  int32_t extentX = symbol.ExtentX(), extentY = symbol.ExtentY();
  // The extents are in dots at dpiX and dpiY, so they are rescaled to the device's own resolution:
  // 600 dots at 300 dpi become 1200 on a 600 dpi device.
  if (givenResolution == 0) {
    extentX = int32_t(int64_t(gdi::GetDeviceCaps(hdc, gdi::LOGPIXELSX)) * extentX / dpiX);
    extentY = int32_t(int64_t(gdi::GetDeviceCaps(hdc, gdi::LOGPIXELSY)) * extentY / dpiY);
  }
  // An inch is 2540 units of 0.01 mm: at 300 dpi, a left of 1270 lands on dot 150.
  const int32_t left = int32_t(int64_t(gdi::GetDeviceCaps(hdc, gdi::LOGPIXELSX)) * area->left / 2540);
  const int32_t top = int32_t(int64_t(gdi::GetDeviceCaps(hdc, gdi::LOGPIXELSY)) * area->top / 2540);
  symbol.Play(hdc, left, top, extentX, extentY);
  return 0;
}

}  // namespace matrix
