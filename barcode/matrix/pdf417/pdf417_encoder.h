// PDF417 encoder: bytes and options in, the symbol's codeword grid (or a result code) out.
#pragma once

#include <cstdint>
#include <span>

#include "barcode/matrix/common/matrix_result.h"
#include "barcode/matrix/pdf417/pdf417_symbol.h"

namespace matrix::pdf417 {

struct Pdf417Options {
  int32_t compaction = 0;  // the record's option1: 4 byte, 5 numeric, anything else text
  int32_t ecLevel = 0;     // the record's option2: 0..8, below 0 counts as 0
  Pdf417Layout layout;
};

// Compaction, then the symbol's structure. Returns kMatrixOk, kMatrixInvalidDataLength
// (too long for the compaction or the symbol) or kMatrixInvalidCharacter (a non-digit in
// numeric compaction).
MatrixResult Encode(std::span<const uint8_t> bytes, const Pdf417Options& options, Pdf417Symbol* symbol);

}  // namespace matrix::pdf417
