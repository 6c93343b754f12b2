#include "labelapi/barcodes/barcode_job.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "barcode/matrix/qr/qr_code_tables.h"
#include "labelapi/barcodes/barcode_data.h"
#include "labelapi/diagnostics/log.h"
#include "labelapi/drawing/drawing_target.h"
#include "labelapi/state/error_code.h"

namespace nox {
namespace {

constexpr const char* kModule = "BarClass";
constexpr double kAreaUnitsPerInch = 2540.0;  // 0.01 mm
constexpr size_t kEngineTextRoom = 80;        // characters of an engine's result text

// The QR Code's module width is fitted from the symbol size at 30 mils.
constexpr int32_t kQrTrialModuleMils = 30;
constexpr int32_t kQrTrialRowHeightMils = 90;
constexpr int32_t kQrFillPercent = 90;  // of the box's shorter side
constexpr int32_t kQrSmallestModuleMils = 14;

constexpr int32_t kMaxiCodeModeDefault = 5;

// The caller's data up to one character past what any type accepts, so an endless
// string is neither read to its end nor copied.
std::u16string_view BoundedData(const char16_t* data, size_t limit) {
  size_t length = 0;
  while (length <= limit && data[length] != 0) ++length;
  return std::u16string_view(data, length);
}

template <size_t N>
void CopyText(char16_t (&destination)[N], std::u16string_view text) {
  const size_t length = std::min(text.size(), N - 1);
  std::copy_n(text.data(), length, destination);
  destination[length] = 0;
}

int32_t AreaToDots(int32_t area, int32_t dotsPerInch) {
  return int32_t(std::lround(double(area) * dotsPerInch / kAreaUnitsPerInch));
}

// The engine's printed size of `modules` modules of `moduleMils` at dotsPerInch, in 0.01
// mm and in dots: whole dots per module (at least 1), the size truncated to 0.01 mm.
struct QrPrintedSize {
  int32_t area = 0;
  int32_t dots = 0;
};
QrPrintedSize QrSizeAt(int32_t modules, int32_t moduleMils, int32_t dotsPerInch) {
  const int32_t moduleArea = int32_t(int64_t(moduleMils) * 254 / 100);
  const double perModule = double(moduleArea) * dotsPerInch / kAreaUnitsPerInch;
  const int32_t dotsPerModule = perModule < 1.0 ? 1 : int32_t(perModule);
  QrPrintedSize size;
  size.area = int32_t(double(modules) * dotsPerModule * kAreaUnitsPerInch / dotsPerInch);
  size.dots = AreaToDots(size.area, dotsPerInch);
  return size;
}

}  // namespace

void BarCodeJob::RecordJobError(int32_t code, int32_t line) {
  jobError_ = code;
  SetError(code, {kModule, line});
}

bool BarCodeJob::SetUp(const BarCodeStyle& style, int32_t dotsPerMetre) {
  dotsPerInch_ = int32_t(double(dotsPerMetre) / 1000.0 * 25.4);
  if (dotsPerInch_ < 1) {
    SetError(NOX_ERR_NO_DEVICE_CONTEXT, kModule);
    return false;
  }
  dotsToArea_ = kAreaUnitsPerInch / dotsPerInch_;
  font_ = style.font;
  resultWidth_ = 0;
  jobError_ = 0;

  row_ = FindBarCodeType(style.type);
  if (row_ == nullptr) {
    SetSourceLocation(kModule);
    ReportError(u"Invalid bar code type (%d)", style.type);
    RecordJobError(kJobInvalidType);
    return false;
  }
  if (row_->TwoDimensional()) return SetUpMatrix(style);
  SetUpLinear(style);
  return true;
}

bool BarCodeJob::SetUpMatrix(const BarCodeStyle& style) {
  matrix_ = std::make_unique<matrix::MatrixParams>();
  matrix::InitMatrixParams(matrix_.get());
  matrix::MatrixParams& p = *matrix_;
  p.type = row_->engineSymbology;
  p.orientation = 0;
  bool optionsValid = true;
  switch (row_->type) {
    case kBarMaxiCode:
      // 2 and 3 carry the structured carrier message (postal code, country, class).
      optionsValid = style.option1 == 0 || (style.option1 >= 2 && style.option1 <= 5);
      p.option1 = style.option1 == 0 ? kMaxiCodeModeDefault : style.option1;
      break;
    case kBarPdf417:
      optionsValid = style.option1 >= 0 && style.option1 <= 4 && style.option2 >= 0 && style.option2 <= 8;
      p.option1 = style.option1;
      p.option2 = style.option2;
      break;
    case kBarDataMatrix:
    case kBarGs1DataMatrix: {
      const int32_t largestSize = style.option1 == 0 ? 24 : 6;  // square : rectangular
      optionsValid = (style.option1 == 0 || style.option1 == 1) && style.option2 >= 0 && style.option2 <= largestSize;
      p.option1 = style.option1;
      p.option2 = style.option2;
      break;
    }
    case kBarQrCode:
    case kBarGs1QrCode:
      // The data mode comes from the text and the module width from the box, per drawing.
      p.xUnit = kQrTrialModuleMils;
      p.rowHeight = kQrTrialRowHeightMils;
      p.option1 = kQrModeByte;
      break;
    default:
      break;
  }
  if (!optionsValid) {
    RecordJobError(kJobInvalidOption);
    return false;
  }
  if (row_->IsGs1()) p.flags |= matrix::kMatrixFlagGs1;
  return true;
}

void BarCodeJob::SetUpLinear(const BarCodeStyle& style) {
  linear_ = std::make_unique<linear::LinearParams>();
  linear::InitLinearParams(linear_.get());
  linear::LinearParams& p = *linear_;
  const uint32_t flags = row_->flags;
  p.type = row_->engineSymbology;
  p.ratio = (flags & kBarTypeUsesRatio) != 0 ? style.ratio : 0;
  p.checkDigit = p.checkInText = (flags & kBarTypeEngineCheckDigit) != 0 ? 1 : 0;
  p.sizePercent = (flags & kBarTypeSizeBit) != 0 ? 1 : 0;
  p.orientation = 0;
  p.showText = (flags & kBarTypeHumanReadable) != 0 && (style.flags & kStyleHumanReadable) != 0 ? 1 : 0;
  if (p.showText != 0) p.flags |= linear::kFlagOutsideMarks;
  if (row_->IsGs1()) p.flags |= linear::kFlagPrintedTextGiven;
  p.flags |= linear::kFlagKeepArea;  // onto white, or onto the canvas where only bars are drawn
}

gdi::RECT BarCodeJob::AreaOf(int32_t boxWidth, int32_t boxHeight) const {
  return gdi::RECT{0, 0, SaturateToInt32(int64_t(boxWidth * dotsToArea_)),
                   SaturateToInt32(int64_t(boxHeight * dotsToArea_))};
}

bool BarCodeJob::DrawInBox(gdi::HDC dc, int32_t boxWidth, int32_t boxHeight, const char16_t* data) {
  return PrepareInBox(boxWidth, boxHeight, data) && DrawPrepared(dc);
}

bool BarCodeJob::PrepareInBox(int32_t boxWidth, int32_t boxHeight, const char16_t* data) {
  prepared_ = false;
  if (row_ == nullptr || (linear_ == nullptr && matrix_ == nullptr)) return false;
  if (data == nullptr || data[0] == 0) return true;

  const PreparedData prepared = PrepareBarCodeData(*row_, BoundedData(data, MaxInputLength(*row_)));
  if (prepared.jobError != 0) {
    if (!prepared.errorReport.empty()) {
      SetSourceLocation(kModule);
      ReportError(u"%s", prepared.errorReport);
    }
    RecordJobError(prepared.jobError);
    return false;
  }
  SetSourceLocation(kModule);
  DebugLog(u"Drawing bar code '%s'", prepared.text);

  area_ = AreaOf(boxWidth, boxHeight);
  if (matrix_ != nullptr) {
    CopyText(matrix_->data, prepared.text);
    if (row_->IsQrCode()) {
      matrix_->option1 = prepared.qrMode;
      qrModules_ = matrix::QrCodeModulesAcross(matrix_.get());
    }
    if (!RecordMatrix(boxWidth, boxHeight)) return false;
  } else {
    CopyText(linear_->text, prepared.text);
    if (row_->IsGs1()) CopyText(linear_->printedText, prepared.humanReadable);
  }
  prepared_ = true;
  return true;
}

bool BarCodeJob::DrawPrepared(gdi::HDC dc) {
  if (!prepared_) return true;
  if (matrix_ != nullptr) {
    PlayMatrix(dc);
    return true;
  }
  return DrawLinear(dc, area_);
}

bool BarCodeJob::RecordMatrix(int32_t boxWidth, int32_t boxHeight) {
  if (row_->IsQrCode()) {
    const int32_t fitFailure = FitQrCode(boxWidth, boxHeight);
    if (fitFailure != 0) {
      ReportEngineFailure(fitFailure);
      return false;
    }
  }
  matrixPlayable_ = matrixSymbol_.Record(area_, matrix_.get(), dotsPerInch_, dotsPerInch_, true);
  if (matrix_->result != matrix::kMatrixOk) {
    ReportEngineFailure(matrix_->result);
    return false;
  }
  resultWidth_ = matrix_->outWidth;
  symbolWidthDots_ = AreaToDots(matrix_->outWidth, dotsPerInch_);
  symbolHeightDots_ = AreaToDots(matrix_->outHeight, dotsPerInch_);
  return true;
}

// At the box's corner on the device: the origin a caller drawing into a box of a larger
// surface moved there.
void BarCodeJob::PlayMatrix(gdi::HDC dc) const {
  if (!matrixPlayable_) return;
  gdi::POINT corner{0, 0};
  gdi::LPtoDP(dc, &corner, 1);
  matrixSymbol_.Play(dc, corner.x, corner.y, matrixSymbol_.ExtentX(), matrixSymbol_.ExtentY());
}

bool BarCodeJob::SymbolExceedsBox(int32_t boxWidth, int32_t boxHeight) const {
  return symbolWidthDots_ > boxWidth || symbolHeightDots_ > boxHeight;
}

void BarCodeJob::ReportSymbolExceedsBox(int32_t boxWidth, int32_t boxHeight) const {
  SetSourceLocation(kModule);
  ReportError(u"Bar code of %d x %d dots does not fit its box of %d x %d dots", symbolWidthDots_, symbolHeightDots_,
              boxWidth, boxHeight);
}

bool BarCodeJob::DrawLinear(gdi::HDC dc, const gdi::RECT& area) {
  linear::DrawLinearBarcode(dc, &area, &font_, linear_.get(), 1, dotsPerInch_, dotsPerInch_);
  if (linear_->result != linear::kResultOk) {
    ReportEngineFailure(linear_->result);
    return false;
  }
  resultWidth_ = linear_->outWidth;
  return true;
}

// Module width for a QR Code filling 90 % of the box's shorter side, from the symbol's
// size in modules alone (so the symbol is encoded once, by the drawing). Returns 0, the
// engine's result for data beyond version 40, or 1 when the modules would be narrower
// than 14 mils.
int32_t BarCodeJob::FitQrCode(int32_t boxWidth, int32_t boxHeight) {
  matrix::MatrixParams& p = *matrix_;
  if (qrModules_ < 1) return matrix::kMatrixQrTooLong;
  const int64_t side = std::min(boxWidth, boxHeight);
  const int64_t trialDots =
      int64_t(QrSizeAt(qrModules_, kQrTrialModuleMils, dotsPerInch_).area) * dotsPerInch_ / int64_t(kAreaUnitsPerInch);
  const int64_t percent = trialDots > 0 ? side * kQrFillPercent / trialDots : 0;
  p.xUnit = SaturateToInt32(percent * kQrTrialModuleMils / 100);
  // Rounding modules to whole dots can make the fitted symbol a few dots wider than
  // the box, which would cut off its last modules: narrow the module until it fits.
  while (p.xUnit >= kQrSmallestModuleMils) {
    p.rowHeight = 3 * p.xUnit;
    if (QrSizeAt(qrModules_, p.xUnit, dotsPerInch_).dots <= side) return 0;
    --p.xUnit;
  }
  p.xUnit = p.rowHeight = 0;
  return matrix::kMatrixInvalidDataLength;
}

void BarCodeJob::ReportEngineFailure(int32_t code) {
  char16_t text[kEngineTextRoom] = {};
  if (matrix_ != nullptr) {
    matrix::MatrixErrorText(code, text, kEngineTextRoom);
  } else {
    linear::LinearErrorText(code, text, kEngineTextRoom);
  }
  SetSourceLocation(kModule);
  ReportError(u"DrawBarcode error %d: %s", code, static_cast<const char16_t*>(text));
}

}  // namespace nox
