// QR Code encoder: bytes and options in, module matrix (or a result code) out.
#pragma once

#include <cstdint>
#include <span>

#include "barcode/matrix/module_matrix.h"
#include "barcode/matrix/qr_code_tables.h"

namespace matrix::qr {

struct QrOptions {
  int32_t mode = kModeByte;  // QrMode; other values are refused
  int32_t level = kLevelL;   // 0..3; above 3 counts as H
  int32_t forcedMask = -1;   // 0..7, or -1 to choose the best-scoring mask
};

struct QrSymbol {
  int32_t version = 0;
  int32_t mask = -1;
  int32_t scores[8] = {};  // penalty of every mask when it was chosen automatically
  ModuleMatrix modules;    // the finished symbol, SymbolSize(version) square
};

// One segment of one mode, the smallest version that holds it. Returns 0, or
// kMatrixInvalidType (mode), kMatrixInvalidCharacter (a byte outside the mode),
// kMatrixQrTooLong (beyond version 40) or kMatrixInvalidParameters (negative level).
int32_t EncodeQrCode(std::span<const uint8_t> bytes, const QrOptions& options, QrSymbol* symbol);

}  // namespace matrix::qr
