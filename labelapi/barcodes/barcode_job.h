// One bar code drawing or measurement: the engine's parameter record built from the
// style, the data prepared, and the symbol drawn by its engine into a box.
#pragma once

#include <cstdint>
#include <memory>

#include "barcode/linear/linear_barcode.h"
#include "barcode/matrix/matrix_barcode.h"
#include "barcode/matrix/recorded_matrix_symbol.h"
#include "labelapi/barcodes/barcode_style.h"
#include "labelapi/barcodes/barcode_types.h"
#include "platform/gdi/gdi.h"

namespace nox {

class BarCodeJob {
 public:
  // Engine record, resolution and font from the style, for a printer model of
  // dotsPerMetre. A type not in the table or an option out of range records a job
  // error; the result says whether the job can draw.
  bool SetUp(const BarCodeStyle& style, int32_t dotsPerMetre);

  // Draws data into (0, 0, boxWidth, boxHeight) of dc, a white one-bit surface. An
  // empty text draws nothing and succeeds. False when the data was refused (job error
  // recorded) or the engine failed (reported). The same as PrepareInBox, then
  // DrawPrepared.
  bool DrawInBox(gdi::HDC dc, int32_t boxWidth, int32_t boxHeight, const char16_t* data);

  // The first step of DrawInBox, with its answer: the data checked and prepared for the
  // box; a two-dimensional symbol is encoded and sized too, so SymbolExceedsBox answers
  // before anything is drawn.
  bool PrepareInBox(int32_t boxWidth, int32_t boxHeight, const char16_t* data);
  // The second: draws what PrepareInBox prepared into (0, 0) of dc's logical space (no
  // scaling), nothing after an empty text. Its answer is DrawInBox's.
  bool DrawPrepared(gdi::HDC dc);

  // After preparing: true when the two-dimensional symbol is larger than the box in
  // dots (the box would cut it off); the report says both sizes.
  bool SymbolExceedsBox(int32_t boxWidth, int32_t boxHeight) const;
  void ReportSymbolExceedsBox(int32_t boxWidth, int32_t boxHeight) const;

  // The box (0, 0, width, height) in dots as the engines' area in 0.01 mm.
  gdi::RECT AreaOf(int32_t boxWidth, int32_t boxHeight) const;

  int32_t DotsPerInch() const { return dotsPerInch_; }
  int32_t JobError() const { return jobError_; }
  // 0.01 mm, as the engine reported it; 0 until a drawing succeeded.
  int32_t ResultWidth() const { return resultWidth_; }
  const BarCodeTypeRow* Row() const { return row_; }
  // The engine's record; null for the other engine.
  const linear::LinearParams* Linear() const { return linear_.get(); }
  const matrix::MatrixParams* Matrix() const { return matrix_.get(); }
  const gdi::LOGFONTW& Font() const { return font_; }

 private:
  bool SetUpMatrix(const BarCodeStyle& style);
  void SetUpLinear(const BarCodeStyle& style);
  bool RecordMatrix(int32_t boxWidth, int32_t boxHeight);
  void PlayMatrix(gdi::HDC dc) const;
  bool DrawLinear(gdi::HDC dc, const gdi::RECT& area);
  int32_t FitQrCode(int32_t boxWidth, int32_t boxHeight);
  void RecordJobError(int32_t code, int32_t line = __builtin_LINE());
  void ReportEngineFailure(int32_t code);

  const BarCodeTypeRow* row_ = nullptr;
  int32_t dotsPerInch_ = 0;
  double dotsToArea_ = 0;  // dots to 0.01 mm
  std::unique_ptr<linear::LinearParams> linear_;
  std::unique_ptr<matrix::MatrixParams> matrix_;
  gdi::LOGFONTW font_{};
  gdi::RECT area_{};           // the prepared box, in 0.01 mm
  bool prepared_ = false;      // data prepared for drawing (not an empty text)
  matrix::RecordedMatrixSymbol matrixSymbol_;
  bool matrixPlayable_ = false;  // the recording holds a symbol to play
  int32_t resultWidth_ = 0;
  int32_t symbolWidthDots_ = 0;   // two-dimensional symbols, after drawing
  int32_t symbolHeightDots_ = 0;
  int32_t qrModules_ = 0;         // QR Code modules across for the prepared data
  int32_t jobError_ = 0;
};

}  // namespace nox
