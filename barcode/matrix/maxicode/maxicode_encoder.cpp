/*
 * Builds the codewords, then lays them out as modules; a failure returns before the layout,
 * leaving the modules as they were. symbol must not be null.
 */
#include "barcode/matrix/maxicode/maxicode_encoder.h"

#include "barcode/matrix/maxicode/maxicode_module_map.h"

namespace matrix::maxicode {

MatrixResult Encode(std::span<const uint8_t> bytes, const MaxiCodeOptions& options, MaxiCodeSymbol* symbol) {
  const MatrixResult result = BuildMaxiCodeCodewords(bytes, options.mode, &symbol->codewords);
  if (result != kMatrixOk) return result;
  MaxiCodeModules(symbol->codewords, &symbol->modules);
  return kMatrixOk;
}

}  // namespace matrix::maxicode
