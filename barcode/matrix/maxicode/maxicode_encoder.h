// MaxiCode encoder: bytes and options in, the 30 x 33 module grid (or a result code) out.
#pragma once

#include <cstdint>
#include <span>

#include "barcode/matrix/common/matrix_result.h"
#include "barcode/matrix/common/module_matrix.h"
#include "barcode/matrix/maxicode/maxicode_message.h"

namespace matrix::maxicode {

struct MaxiCodeOptions {
  int32_t mode = 4;  // the record's option1: 4, 5 or 6; other modes are refused
};

struct MaxiCodeSymbol {
  MaxiCodeCodewords codewords{};
  ModuleMatrix modules;  // 30 across, 33 down, orientation modules dark
};

// Returns kMatrixOk, kMatrixInvalidDataLength or kMatrixCreateFailed (BuildMaxiCodeCodewords).
MatrixResult Encode(std::span<const uint8_t> bytes, const MaxiCodeOptions& options, MaxiCodeSymbol* symbol);

}  // namespace matrix::maxicode
