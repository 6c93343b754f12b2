// Data Matrix ECC 200 encoder: bytes and options in, module matrix (or a result code) out.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "barcode/matrix/data_matrix_tables.h"
#include "barcode/matrix/module_matrix.h"

namespace matrix::datamatrix {

struct DataMatrixOptions {
  int32_t option1 = 0;  // bit 0: rectangular; option1 / 2: encodation (0 automatic, 1..6 fixed)
  int32_t option2 = 0;  // smallest size number within the shape, 0 = none
  int32_t columns = 0;  // wanted width in modules, 0 = automatic
};

struct DataMatrixSymbol {
  int32_t sizeIndex = -1;
  std::vector<uint8_t> dataCodewords;  // with pads, before error correction
  std::vector<uint8_t> codewords;      // interleaved data and check codewords as placed
  ModuleMatrix modules;
};

// Returns 0, kMatrixInvalidDataLength, kMatrixInvalidCharacter or kMatrixCreateFailed.
int32_t EncodeDataMatrix(std::span<const uint8_t> bytes, const DataMatrixOptions& options, DataMatrixSymbol* symbol);

}  // namespace matrix::datamatrix
