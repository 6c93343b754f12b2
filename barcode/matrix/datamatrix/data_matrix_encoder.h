// Data Matrix ECC 200 encoder: bytes and options in, module matrix (or a result code) out.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "barcode/matrix/common/matrix_result.h"
#include "barcode/matrix/common/module_matrix.h"
#include "barcode/matrix/common/reed_solomon.h"
#include "barcode/matrix/datamatrix/data_matrix_tables.h"

namespace matrix::datamatrix {

struct DataMatrixOptions {
  int32_t option1 = 0;  // bit 0: rectangular; option1 / 2: encodation (0 automatic, 1..6 fixed)
  int32_t option2 = 0;  // smallest size number within the shape, 0 = none
  int32_t columns = 0;  // wanted width in modules, 0 = automatic
  int32_t eci = 0;      // 1..126: an ECI designator before the data (26: UTF-8); 0 none
  bool fnc1First = false;  // FNC1 in first position: the data is a GS1 element string
};

struct DataMatrixSymbol {
  int32_t sizeIndex = -1;
  std::vector<uint8_t> dataCodewords;  // with pads, before error correction
  std::vector<uint8_t> codewords;      // interleaved data and check codewords as placed
  ModuleMatrix modules;
};

// Returns kMatrixOk, kMatrixInvalidDataLength, kMatrixInvalidCharacter or
// kMatrixCreateFailed (no size holds the data, or the error correction refused a block).
MatrixResult Encode(std::span<const uint8_t> bytes, const DataMatrixOptions& options, DataMatrixSymbol* symbol);

// The step after the padded data codewords (size.dataCodewords of them): each block's
// check codewords from `rs`, dealt into `out` with the data as the size interleaves them.
// kMatrixCreateFailed when rs refuses a block, which only an encoder of another shape
// than the size's blocks does.
MatrixResult AddErrorCorrection(const SymbolSize& size, const std::vector<uint8_t>& data,
                                const ReedSolomonEncoder& rs, std::vector<uint8_t>* out);

}  // namespace matrix::datamatrix
