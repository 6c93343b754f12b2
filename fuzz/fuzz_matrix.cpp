// Random bytes and options through the pure encoders of QR Code, Data Matrix, PDF417 and
// MaxiCode, the message token replacement, and the record's text conversion.
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <span>
#include <vector>

#include "barcode/matrix/datamatrix/data_matrix_encoder.h"
#include "barcode/matrix/datamatrix/message_macros.h"
#include "barcode/matrix/matrix_barcode.h"
#include "barcode/matrix/maxicode/maxicode_message.h"
#include "barcode/matrix/maxicode/maxicode_module_map.h"
#include "barcode/matrix/pdf417/pdf417_compaction.h"
#include "barcode/matrix/pdf417/pdf417_symbol.h"
#include "barcode/matrix/qr/qr_code_encoder.h"
#include "barcode/matrix/text_conversion.h"
#include "fuzz/fuzz_reader.h"

namespace {

// The first bytes choose the symbology and the record's options, up to 24 more feed the encoder's
// own options, and the rest is the message. Each input first goes through the record's text
// conversion, then, unless the message is empty, through one encoder. An encoder may refuse its
// input; once it reports success, its symbol must hold the invariants checked here. Module
// matrices share one check: the size matches the dimensions and each cell is 0 or 1.
void CheckMatrix(const matrix::ModuleMatrix& m) {
  if (m.width < 1 || m.height < 1 || m.modules.size() != size_t(m.width) * size_t(m.height)) std::abort();
  for (uint8_t v : m.modules)
    if (v > 1) std::abort();
}

void Qr(std::span<const uint8_t> bytes, nox_fuzz::Reader& r) {
  matrix::qr::QrOptions options;
  options.mode = r.Option();
  options.level = r.Option();
  // Options are passed on unfiltered, so negative and oversized values reach the encoder, which
  // has to refuse or handle them.
  options.forcedMask = r.Option();
  matrix::qr::QrSymbol symbol;
  if (matrix::qr::Encode(bytes, options, &symbol) != 0) return;
  if (symbol.version < 1 || symbol.version > 40 || symbol.mask < 0 || symbol.mask > 7) std::abort();
  // A QR symbol is square and grows by 4 modules a version: 21 for version 1, 177 for version 40.
  if (symbol.modules.width != 17 + 4 * symbol.version || symbol.modules.height != symbol.modules.width) std::abort();
  CheckMatrix(symbol.modules);
}

void DataMatrix(std::span<const uint8_t> bytes, nox_fuzz::Reader& r) {
  matrix::datamatrix::DataMatrixOptions options;
  options.option1 = r.Option();
  options.option2 = r.Option();
  options.columns = r.Option();
  matrix::datamatrix::DataMatrixSymbol symbol;
  if (matrix::datamatrix::Encode(bytes, options, &symbol) != 0) return;
  CheckMatrix(symbol.modules);
}

void Pdf417(std::span<const uint8_t> bytes, nox_fuzz::Reader& r) {
  const int compaction = r.Option();
  const int ecLevel = r.Option();
  matrix::pdf417::Pdf417Layout layout;
  layout.columns = r.Option();
  const int32_t aspect = r.Option();
  // Sixteenths give fractional and negative ratios: an option of 13 becomes 0.8125, and -2 becomes
  // -0.125.
  layout.aspectRatio = float(aspect) / 16.0f;
  layout.moduleWidth = 1 + (r.U32() & 0xFFF);
  layout.rowHeight = 1 + (r.U32() & 0x3FFF);
  std::vector<uint16_t> data;
  if (matrix::pdf417::Pdf417Compact(compaction, bytes, data) != matrix::kMatrixOk) return;
  // PDF417 has 929 codeword values, 0 to 928. The check comes before the symbol is built from
  // them.
  for (uint16_t cw : data)
    if (cw > 928) std::abort();
  matrix::pdf417::Pdf417Symbol symbol;
  if (matrix::pdf417::BuildPdf417Symbol(data, ecLevel, layout, &symbol) != matrix::kMatrixOk) return;
  if (symbol.rows < matrix::pdf417::kPdf417MinRows || symbol.rows > matrix::pdf417::kPdf417MaxRows || symbol.dataColumns < 1 ||
      symbol.codewords.size() != size_t(symbol.rows) * size_t(symbol.dataColumns) ||
      symbol.codewords.size() > size_t(matrix::pdf417::kPdf417MaxSymbolCodewords))
    std::abort();
  std::vector<uint8_t> widths;
  for (int row = 0; row < symbol.rows; ++row) {
    matrix::pdf417::Pdf417RowWidths(symbol, row, widths);
    int modules = 0;
    for (uint8_t w : widths) modules += w;
    // A row has 8 bars and spaces for each data column, for the start pattern and for the two row
    // indicators, then 9 for the stop pattern: 2 data columns give 8 * 5 + 9 = 49 widths. Their
    // sum must equal the width the symbol reports.
    if (widths.size() != size_t(8 * (symbol.dataColumns + 3) + 9) || modules != symbol.ModulesAcross()) std::abort();
  }
}

void MaxiCode(std::span<const uint8_t> bytes, nox_fuzz::Reader& r) {
  const int mode = r.Option();
  matrix::maxicode::MaxiCodeCodewords codewords{};
  if (matrix::maxicode::BuildMaxiCodeCodewords(bytes, mode, &codewords) != matrix::kMatrixOk) return;
  // MaxiCode codewords are 6 bits wide, so 63 is the largest.
  for (uint8_t cw : codewords)
    if (cw > 63) std::abort();
  matrix::ModuleMatrix modules;
  matrix::maxicode::MaxiCodeModules(codewords, &modules);
  if (modules.width != matrix::maxicode::kMaxiCodeColumns || modules.height != matrix::maxicode::kMaxiCodeRows) std::abort();
  CheckMatrix(modules);
}

// The record as the front end fills it: UTF-16 text or raw bytes.
void RecordText(const uint8_t* data, size_t size, int32_t type, int32_t option1, int32_t byteCount) {
  static matrix::MatrixParams params;
  matrix::InitMatrixParams(&params);
  params.type = type;
  params.option1 = option1;
  // An odd last byte is dropped, and text beyond the record's capacity is cut.
  const size_t units = std::min(size / 2, size_t(matrix::kMatrixDataCapacity));
  for (size_t i = 0; i < units; ++i) params.data[i] = char16_t(data[2 * i] | data[2 * i + 1] << 8);
  // Text that fills the record has no terminator, so the conversion must also stop at the
  // capacity.
  if (units < size_t(matrix::kMatrixDataCapacity)) params.data[units] = 0;
  // Deliberately independent of the units stored above: it may be negative or exceed them.
  params.byteCount = byteCount;
  static uint8_t buffer[matrix::kEncoderInputCapacity];
  // Varies from 1 to the full buffer with the input's size, so that output is also cut short; the
  // returned length must stay within it.
  const size_t capacity = 1 + size % sizeof buffer;
  if (matrix::EncoderBytesFromParams(params, buffer, capacity) > capacity) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nox_fuzz::Reader r(data, size);
  const uint8_t pick = r.Byte();
  // Bit 4 does not affect pick % 4, so macros combine with every symbology: 0x12 is PDF417 with
  // macros.
  const bool macros = pick & 0x10;
  const int32_t recordOption = r.Option();
  const int32_t byteCount = r.Option();
  // A separate reader keeps the options from eating into the message; when its bytes run out, it
  // yields zeros.
  nox_fuzz::Reader options(r.rest(), r.left() < 24 ? r.left() : 24);
  r.Skip(24);
  // A copy, because the macro replacement below rewrites the bytes in place.
  std::vector<uint8_t> bytes(r.rest(), r.rest() + r.left());
  if (macros) {
    const size_t length = matrix::datamatrix::ReplaceMessageMacros(bytes.data(), bytes.size());
    // Replacement may shorten the message but never lengthen it; the check precedes the resize,
    // which would hide an overrun.
    if (length > bytes.size()) std::abort();
    bytes.resize(length);
  }
  const int32_t types[] = {matrix::kQrCode, matrix::kDataMatrix, matrix::kPdf417, matrix::kMaxiCode};
  // Takes the bytes as they came, before macro replacement, and runs even when there are none.
  RecordText(r.rest(), r.left(), types[pick % 4], recordOption, byteCount);
  if (bytes.empty()) return 0;
  // The cases must keep the order of types above, so that the record and the encoder get the same
  // symbology.
  switch (pick % 4) {
    case 0: Qr(bytes, options); break;
    case 1: DataMatrix(bytes, options); break;
    case 2: Pdf417(bytes, options); break;
    default: MaxiCode(bytes, options); break;
  }
  return 0;
}
