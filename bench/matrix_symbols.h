// Matrix engine records for a set of texts, measured once, and the size of the largest
// symbol, so that a benchmark draws them in turn onto one bitmap that holds every one.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "barcode/matrix/matrix_barcode.h"

namespace bench {

struct MatrixSymbols {
  std::vector<std::unique_ptr<matrix::MatrixParams>> params;
  int32_t widest = 0, tallest = 0;  // 0.01 mm
};

// False when the engine refuses one of the texts.
inline bool PrepareMatrixSymbols(const std::vector<std::string>& texts, int32_t dpi,
                                 const std::function<std::unique_ptr<matrix::MatrixParams>(const std::string&)>& make,
                                 MatrixSymbols* symbols) {
  const gdi::RECT area{0, 0, 0, 0};
  for (const std::string& text : texts) {
    symbols->params.push_back(make(text));
    matrix::MatrixParams& p = *symbols->params.back();
    matrix::DrawMatrixBarcode(0, &area, &p, 1, dpi, dpi);
    if (p.result != 0) return false;
    symbols->widest = std::max(symbols->widest, p.outWidth);
    symbols->tallest = std::max(symbols->tallest, p.outHeight);
  }
  return true;
}

}  // namespace bench
