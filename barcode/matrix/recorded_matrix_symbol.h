// A two-dimensional symbol encoded, recorded and sized, not yet drawn: DrawMatrixBarcode in
// two steps, so that a caller knows the printed size before anything reaches its target
// (and can refuse a symbol larger than its box without drawing it first).
#pragma once

#include <cstdint>

#include "barcode/matrix/common/module_matrix.h"
#include "barcode/matrix/matrix_barcode.h"
#include "platform/gdi/owned.h"

namespace matrix {

class RecordedMatrixSymbol {
 public:
  // Encodes params->data as params->type into a recording, in 0.01 mm from the area's
  // corner, and sizes it at whole dots per module at dpiX x dpiY: params->result and, on
  // success, outWidth/outHeight as DrawMatrixBarcode leaves them. False when there is
  // nothing to play. With atOwnExtent (the caller plays it at ExtentX x ExtentY), a plain
  // symbol of square modules is kept as its modules instead, painted in whole dots
  // without a recording: the dots its recording would give at that extent.
  bool Record(const gdi::RECT& area, MatrixParams* params, int32_t dpiX, int32_t dpiY, bool atOwnExtent);

  // The symbol's size in dots at the resolution it was recorded for.
  int32_t ExtentX() const { return extentX_; }
  int32_t ExtentY() const { return extentY_; }

  // Plays the recording onto hdc, its top-left corner at device (left, top), stretched
  // to extentX x extentY dots (a symbol kept as modules: at its own extent). The
  // target's state comes back afterwards.
  void Play(gdi::HDC hdc, int32_t left, int32_t top, int32_t extentX, int32_t extentY) const;

 private:
  void PaintModules(gdi::HDC hdc, int32_t left, int32_t top) const;
  bool BlitModules(gdi::HDC hdc) const;

  gdi::OwnedMetafile metafile_;
  int32_t extentX_ = 0, extentY_ = 0;
  ModuleMatrix modules_;        // a plain symbol of square modules, when kept so
  bool keptAsModules_ = false;
  bool black_ = false;             // the modules are black
  int32_t dotsX_ = 0, dotsY_ = 0;  // per module
  gdi::OwnedObject brush_;
};

}  // namespace matrix
