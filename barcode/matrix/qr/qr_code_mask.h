// QR Code masking: the eight mask conditions, the penalty score and the mask choice.
#pragma once

#include <cstdint>
#include <vector>

#include "barcode/matrix/common/module_matrix.h"
#include "barcode/matrix/qr/qr_code_tables.h"

namespace matrix::qr {

// Whether mask pattern `mask` inverts the module at row i, column j.
bool MaskInverts(int32_t mask, int32_t i, int32_t j);

// The 15 format bits of both copies: module (x, y) carries bit `bit` of the format word.
struct FormatModule {
  int16_t x, y, bit;
};
constexpr int32_t kFormatModuleCount = 30;
void FormatModules(int32_t size, FormatModule out[kFormatModuleCount]);

// Penalty of a finished symbol: runs of five or more, 2 x 2 blocks, finder-like
// patterns with four light modules on one side, and the dark share.
int32_t PenaltyScore(const ModuleMatrix& symbol);

// Scores all eight masks over `symbol` (function patterns drawn, format area light,
// data unmasked), isFunction marking the modules no mask touches, and returns the
// lowest-scoring mask, the lower number on a tie.
int32_t ChooseMask(const ModuleMatrix& symbol, const std::vector<uint8_t>& isFunction, QrLevel level,
                   int32_t scores[8]);

}  // namespace matrix::qr
