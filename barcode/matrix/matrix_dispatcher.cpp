#include "barcode/matrix/matrix_dispatcher.h"

#include "barcode/matrix/text_conversion.h"

namespace matrix {

namespace {

constexpr int32_t kModuleWidthWithoutSize = 20;  // 0.01 mm, until the symbology derives its own
constexpr int32_t kLargestMils = 100000;         // keeps every size in 0.01 mm well inside int32
constexpr int32_t kLargestQuietZone = 1000000;

int32_t MilsToHundredthsMm(int32_t mils) { return int32_t(int64_t(mils) * 254 / 100); }

// Restores the inputs the caller expects back, however the call ends.
class RememberedInputs {
 public:
  explicit RememberedInputs(MatrixParams* params)
      : params_(params),
        type_(params->type),
        xUnit_(params->xUnit),
        rowHeight_(params->rowHeight),
        byteCount_(params->byteCount) {}
  ~RememberedInputs() {
    params_->type = type_;
    params_->xUnit = xUnit_;
    params_->rowHeight = rowHeight_;
    params_->byteCount = byteCount_;
  }
  RememberedInputs(const RememberedInputs&) = delete;
  RememberedInputs& operator=(const RememberedInputs&) = delete;

 private:
  MatrixParams* params_;
  int32_t type_, xUnit_, rowHeight_, byteCount_;
};

bool SizesInRange(const MatrixParams& p) {
  return p.xUnit >= 0 && p.xUnit <= kLargestMils && p.rowHeight >= 0 && p.rowHeight <= kLargestMils &&
         p.quietZone >= 0 && p.quietZone <= kLargestQuietZone;
}

// A symbology that did not size itself from the area is scaled to the area's width.
void ScaleIntoArea(gdi::RECT* area, int32_t rememberedRight, MatrixParams* params) {
  if (area->right < 1) area->right = 2000;
  area->bottom = int32_t(int64_t(area->bottom) * rememberedRight / area->right);
  area->right = rememberedRight;
  params->outWidth = area->right;
  params->outHeight = area->bottom;
}

}  // namespace

SymbolRecorderFunction SymbolRecorderFor(int32_t type) {
  switch (type) {
    case kPdf417: return &RecordPdf417Symbol;
    case kDataMatrix: return &RecordDataMatrixSymbol;
    case kMaxiCode: return &RecordMaxiCodeSymbol;
    case kQrCode: return &RecordQrCodeSymbol;
    default: return nullptr;
  }
}

void DispatchSymbol(gdi::HDC recording, gdi::RECT* area, MatrixParams* params, SymbolOutcome* outcome) {
  RememberedInputs remembered(params);
  *outcome = SymbolOutcome{};
  params->result = kMatrixOk;
  if (params->type < kCode16K || params->type > kPostMatrix) {
    params->result = kMatrixInvalidType;
    return;
  }
  if (recording == 0) {
    params->result = kMatrixInvalidDeviceContext;
    return;
  }
  if (!SizesInRange(*params)) {
    params->result = kMatrixInvalidParameters;
    return;
  }

  SymbolRequest request{};
  request.params = params;
  request.area = *area;
  request.sizeGiven = params->xUnit != 0;
  if (request.sizeGiven) {
    request.moduleWidth = MilsToHundredthsMm(params->xUnit);
    request.rowHeight = MilsToHundredthsMm(params->rowHeight);
  } else {
    request.moduleWidth = kModuleWidthWithoutSize;
    request.rowHeight = params->rowHeight;
  }
  const int32_t rememberedRight = area->right;

  uint8_t bytes[kEncoderInputCapacity];  // only the first `count` bytes are read
  const size_t count = EncoderBytesFromParams(*params, bytes, sizeof(bytes));
  if (count < 1) {
    params->result = kMatrixInvalidType;
    return;
  }
  request.bytes = std::span<const uint8_t>(bytes, count);

  const SymbolRecorderFunction record = SymbolRecorderFor(params->type);
  if (record == nullptr) {
    params->result = kMatrixUnsupportedType;
    return;
  }
  const int32_t result = record(recording, request, outcome);
  if (outcome->width > 0 || outcome->height > 0) {
    params->outWidth = outcome->width;
    params->outHeight = outcome->height;
    *area = gdi::RECT{0, 0, outcome->width, outcome->height};
  }
  if (result != kMatrixOk) {
    params->result = result;
    return;
  }
  if (!request.sizeGiven && !outcome->moduleWidthDerived) ScaleIntoArea(area, rememberedRight, params);
}

}  // namespace matrix
