// MaxiCode module map: where the 864 bits of the 144 codewords and the dark orientation
// modules sit on the grid of 33 rows of 30 hexagons.
#pragma once

#include <cstdint>

#include "barcode/matrix/common/module_matrix.h"
#include "barcode/matrix/maxicode/maxicode_message.h"

namespace matrix::maxicode {

constexpr int kMaxiCodeRows = 33;
constexpr int kMaxiCodeColumns = 30;

extern const uint16_t kMaxiCodeModuleSequence[kMaxiCodeRows][kMaxiCodeColumns];

struct MaxiCodeModule {
  int8_t row;
  int8_t column;
};
// Dark orientation modules (row, column), fixed in every symbol.
constexpr MaxiCodeModule kMaxiCodeOrientationModules[] = {
    {0, 28}, {0, 29}, {9, 10}, {9, 11}, {10, 11}, {15, 7}, {16, 8}, {16, 20}, {17, 20}, {22, 10}, {23, 10},
    {22, 17}, {23, 17}};

// The 30 x 33 module matrix (row 0 at the top; odd rows sit half a module to the right).
void MaxiCodeModules(const MaxiCodeCodewords& codewords, ModuleMatrix* out);

}  // namespace matrix::maxicode
