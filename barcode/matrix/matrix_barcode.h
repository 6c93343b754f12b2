// Two-dimensional bar code engine: the one entry the label library's bar code front end
// calls, its parameter record and its result texts.
//
// DrawMatrixBarcode records the symbol in 0.01 mm into a metafile and plays it onto the
// target so that every module becomes a whole number of device dots. The outcome is in
// params->result (0 = success) and, on success, params->outWidth/outHeight.
#pragma once

#include <cstddef>
#include <cstdint>

#include "barcode/matrix/common/matrix_result.h"
#include "platform/gdi/gdi.h"

namespace matrix {

// Engine symbology numbers; the library reaches PDF417, Data Matrix, MaxiCode and QR Code.
enum MatrixSymbology : int32_t {
  kCode16K = 0,
  kCode49 = 1,
  kPdf417 = 2,
  kAztec = 3,
  kDataMatrix = 4,
  kMaxiCode = 5,
  kMicroPdf417 = 6,
  kDataBar = 7,
  kCodablockF = 8,
  kQrCode = 9,
  kMicroQrCode = 10,
  kPostMatrix = 11,
};

constexpr int32_t kMatrixDataCapacity = 4096;  // UTF-16 units of MatrixParams::data

// MatrixParams::flags bits.
// Data Matrix and QR Code: FNC1 in first position; the data is a GS1 element string,
// GS (29) after each value that needs a separator.
constexpr uint32_t kMatrixFlagGs1 = 0x1;

// Parameter and result record. Fields in the order the front end knows them.
struct MatrixParams {
  int32_t type;          // MatrixSymbology
  int32_t xUnit;         // module width in mils; 0 = derive it from the area
  int32_t rowHeight;     // PDF417 row height in mils (a multiple of the module width when xUnit is 0)
  int32_t option1;       // per symbology: PDF417 compaction, Data Matrix shape/encodation, MaxiCode mode, QR mode
  int32_t option2;       // per symbology: PDF417 level, Data Matrix smallest size, QR level
  float aspectRatio;     // PDF417 height / width; up to 0.01 = none
  int32_t orientation;   // 0, 1, 2 or -1
  int32_t columns;       // PDF417 columns with row indicators; Data Matrix width in modules; 0 = automatic
  int32_t barReduction;  // print-gain compensation in percent of the module width
  int32_t quietZone;     // 0.01 mm on every side
  gdi::COLORREF foreColor;
  gdi::COLORREF backColor;  // MaxiCode background only
  int32_t result;           // MatrixResult (common/matrix_result.h), written by the engine
  char16_t data[kMatrixDataCapacity];  // zero-terminated text, or raw bytes when byteCount > 0
  int32_t byteCount;  // > 0: data holds that many raw bytes; reset to 0 by every call
  int32_t outWidth;   // printed width in 0.01 mm, quiet zones included
  int32_t outHeight;  // printed height in 0.01 mm, quiet zones included
  uint32_t flags;     // kMatrixFlag* bits (GS1 from the library, else 0)
  int32_t qrMask;     // QR Code: 1..8 force mask 0..7; anything else chooses
};

// Fills every field with its default (type 0, xUnit 16, rowHeight 32, white background,
// data "1234567890") and clears the rest. A null pointer is ignored.
void InitMatrixParams(MatrixParams* params);

// Encodes params->data as params->type and draws it with its top-left corner at
// (area->left, area->top), in 0.01 mm, on hdc. hdc may be 0: the symbol is then only
// measured. givenResolution != 0 says dpiX/dpiY are hdc's own resolution. Always returns 0.
int32_t DrawMatrixBarcode(gdi::HDC hdc, const gdi::RECT* area, MatrixParams* params, int32_t givenResolution,
                          int32_t dpiX, int32_t dpiY);

// Whether drawing params paints nothing but black: every symbology but MaxiCode (whose
// background and bullseye rings are light) records only its dark modules or bars. Such a
// drawing onto a surface changes the dots a drawing onto white combined with AND would.
bool PaintsOnlyBlack(const MatrixParams& params);

// Modules across of the QR Code params would draw (its data, mode, level and flags, the
// text converted as the drawing converts it); 0 when the engine would refuse the data.
// Nothing is encoded beyond choosing the version.
int32_t QrCodeModulesAcross(const MatrixParams* params);

// Copies the fixed English text of a result code, zero-terminated and cut to capacity
// units, into text. Returns the number of units copied without the terminator.
size_t MatrixErrorText(int32_t code, char16_t* text, size_t capacity);

}  // namespace matrix
