/*
 * Takes one parameter record through checks, unit conversion and byte conversion to a recorded
 * symbol, and writes the result code and size back. DispatchSymbol builds a SymbolRequest, and
 * RecordSymbol picks the encoder and drawing that EncodeAndRecord runs in turn. The request only
 * points at the caller's record and at a local byte buffer, so it must not outlive the call.
 * QrCodeModulesAcross shares the byte conversion and the QR options but stops once the version is
 * known.
 */
#include "barcode/matrix/matrix_dispatcher.h"

#include "barcode/matrix/drawing/symbol_recorders.h"
#include "barcode/matrix/text_conversion.h"

namespace matrix {

namespace {

constexpr int32_t kModuleWidthWithoutSize = 20;  // 0.01 mm, until the symbology derives its own
constexpr int32_t kLargestMils = 100000;         // keeps every size in 0.01 mm well inside int32
constexpr int32_t kLargestQuietZone = 1000000;

// One mil is 2.54 units of 0.01 mm, and the fraction is dropped: 16 mils give 4064 / 100 = 40. The
// product is taken in 64 bits.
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
  // Only these four inputs are put back; result, outWidth and outHeight keep what the call wrote.
  ~RememberedInputs() {
    params_->type = type_;
    params_->xUnit = xUnit_;
    params_->rowHeight = rowHeight_;
    params_->byteCount = byteCount_;
  }
  // A copy would write the same record back a second time, when it is destroyed.
  RememberedInputs(const RememberedInputs&) = delete;
  RememberedInputs& operator=(const RememberedInputs&) = delete;

 private:
  MatrixParams* params_;
  int32_t type_, xUnit_, rowHeight_, byteCount_;
};

// Zero passes for each of these: an xUnit of 0 asks for the module width to be derived from the
// area.
bool SizesInRange(const MatrixParams& p) {
  return p.xUnit >= 0 && p.xUnit <= kLargestMils && p.rowHeight >= 0 && p.rowHeight <= kLargestMils &&
         p.quietZone >= 0 && p.quietZone <= kLargestQuietZone;
}

// A symbology that did not size itself from the area is scaled to the area's width.
void ScaleIntoArea(gdi::RECT* area, int32_t rememberedRight, MatrixParams* params) {
  // Guards the division below against a zero or negative width.
  if (area->right < 1) area->right = 2000;
  // Height follows width in proportion: a 1000 x 400 symbol with a remembered right of 2000
  // becomes 2000 x 800. It must be computed before area->right is replaced.
  area->bottom = int32_t(int64_t(area->bottom) * rememberedRight / area->right);
  area->right = rememberedRight;
  params->outWidth = area->right;
  params->outHeight = area->bottom;
}

// Every symbology the same way: its options, its pure encoder, then its drawing of what
// the encoder made.
template <typename Options, typename Symbol>
MatrixResult EncodeAndRecord(MatrixResult (*encode)(std::span<const uint8_t>, const Options&, Symbol*),
                             const Options& options,
                             MatrixResult (*record)(gdi::HDC, const Symbol&, const SymbolRequest&, SymbolOutcome*),
                             gdi::HDC recording, const SymbolRequest& request, SymbolOutcome* outcome) {
  Symbol symbol;
  const MatrixResult result = encode(request.bytes, options, &symbol);
  // A failed encode leaves *outcome as it was, so the dispatcher finds no size to publish.
  if (result != kMatrixOk) return result;
  return record(recording, symbol, request, outcome);
}

MatrixResult RecordSymbol(gdi::HDC recording, const SymbolRequest& request, SymbolOutcome* outcome) {
  switch (request.params->type) {
    case kPdf417:
      return EncodeAndRecord(pdf417::Encode, Pdf417OptionsFor(request), RecordPdf417Symbol, recording, request,
                             outcome);
    case kDataMatrix:
      return EncodeAndRecord(datamatrix::Encode, DataMatrixOptionsFor(request), RecordDataMatrixSymbol, recording,
                             request, outcome);
    case kMaxiCode:
      return EncodeAndRecord(maxicode::Encode, MaxiCodeOptionsFor(request), RecordMaxiCodeSymbol, recording, request,
                             outcome);
    case kQrCode:
      return EncodeAndRecord(qr::Encode, QrOptionsFor(request), RecordQrCodeSymbol, recording, request, outcome);
    default: return kMatrixUnsupportedType;  // the other engine numbers this engine lacks
  }
}

}  // namespace

void DispatchSymbol(gdi::HDC recording, gdi::RECT* area, MatrixParams* params, SymbolOutcome* outcome,
                    ModuleMatrix* plainModules) {
  // Stands ahead of every return, so the destructor also runs on the early exits.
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
  request.plainModules = plainModules;
  if (request.sizeGiven) {
    request.moduleWidth = MilsToHundredthsMm(params->xUnit);
    request.rowHeight = MilsToHundredthsMm(params->rowHeight);
  } else {
    request.moduleWidth = kModuleWidthWithoutSize;
    // Without an X this is a multiplier, not a length, so it is not converted from mils:
    // RecordPdf417Symbol multiplies it by the module width it derives.
    request.rowHeight = params->rowHeight;
  }
  // Saved now because *area is overwritten with the symbol's size before ScaleIntoArea needs this
  // value.
  const int32_t rememberedRight = area->right;

  uint8_t bytes[kEncoderInputCapacity];  // only the first `count` bytes are read
  // Also fills request.encoding, which QrOptionsFor reads, so it has to come before RecordSymbol.
  const size_t count = EncoderBytesFromParams(*params, bytes, sizeof(bytes), &request.encoding);
  if (count < 1) {
    params->result = kMatrixInvalidType;
    return;
  }
  request.bytes = std::span<const uint8_t>(bytes, count);

  const MatrixResult result = RecordSymbol(recording, request, outcome);
  // Tested before the result, since a drawing can fail after sizing, for instance when no brush
  // can be made; the size is then still reported along with the error.
  if (outcome->width > 0 || outcome->height > 0) {
    params->outWidth = outcome->width;
    params->outHeight = outcome->height;
    *area = gdi::RECT{0, 0, outcome->width, outcome->height};
  }
  if (result != kMatrixOk) {
    params->result = result;
    return;
  }
  // A given size is kept as it is, and a module width derived from the area needs no second
  // scaling.
  if (!request.sizeGiven && !outcome->moduleWidthDerived) ScaleIntoArea(area, rememberedRight, params);
}

int32_t QrCodeModulesAcross(const MatrixParams* params) {
  if (params == nullptr || params->type != kQrCode) return 0;
  uint8_t bytes[kEncoderInputCapacity];  // only the first `count` bytes are read
  SymbolRequest request{};
  request.params = params;
  // The area and module width stay zero in this request, because QrOptionsFor reads only the
  // parameters and the encoding.
  const size_t count = EncoderBytesFromParams(*params, bytes, sizeof(bytes), &request.encoding);
  if (count < 1) return 0;
  request.bytes = std::span<const uint8_t>(bytes, count);
  const int32_t version = qr::SmallestVersion(request.bytes, QrOptionsFor(request));
  return version > 0 ? qr::SymbolSize(version) : 0;
}

}  // namespace matrix
