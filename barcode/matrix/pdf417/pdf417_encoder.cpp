/*
 * Runs the two stages of PDF417 encoding: compaction into data codewords, then the symbol built
 * from them; a failed compaction returns its code and leaves the symbol untouched.
 */
#include "barcode/matrix/pdf417/pdf417_encoder.h"

#include <vector>

#include "barcode/matrix/pdf417/pdf417_compaction.h"

namespace matrix::pdf417 {

MatrixResult Encode(std::span<const uint8_t> bytes, const Pdf417Options& options, Pdf417Symbol* symbol) {
  std::vector<uint16_t> data;
  data.reserve(bytes.size() + 8);
  const MatrixResult compacted = Pdf417Compact(options.compaction, bytes, data);
  if (compacted != kMatrixOk) return compacted;
  return BuildPdf417Symbol(data, options.ecLevel, options.layout, symbol);
}

}  // namespace matrix::pdf417
