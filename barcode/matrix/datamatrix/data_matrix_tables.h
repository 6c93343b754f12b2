// Data Matrix ECC 200 (ISO/IEC 16022) symbol sizes and the engine's size choice.
#pragma once

#include <cstdint>

namespace matrix::datamatrix {

struct SymbolSize {
  int16_t rows, columns;              // modules, finder patterns included
  int16_t regionRows, regionColumns;  // modules of one data region
  int16_t dataCodewords, ecCodewords;
  int16_t blocks;                     // interleaved Reed-Solomon blocks
};

constexpr int32_t kSizeCount = 30;
constexpr int32_t kSquareCount = 24;  // indexes 0..23 square, 24..29 rectangular
const SymbolSize& SizeAt(int32_t index);

// The options that steer the choice.
struct SizeRequest {
  bool rectangular = false;
  int32_t columns = 0;       // wanted width in modules, 0 = automatic
  int32_t smallestSize = 0;  // 1-based size number within the shape, 0 = none
};

// The size index for `codewords` data codewords, or -1 when no size holds them or
// satisfies the request.
int32_t ChooseSize(int32_t codewords, const SizeRequest& request);

}  // namespace matrix::datamatrix
