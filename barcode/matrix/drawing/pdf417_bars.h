// PDF417 bars as rectangles in 0.01 mm, ready to fill: the drawing's geometry as data.
#pragma once

#include <cstdint>
#include <vector>

#include "barcode/matrix/pdf417/pdf417_symbol.h"
#include "platform/gdi/gdi.h"

namespace matrix::pdf417 {

constexpr int32_t kPdf417RowOverlap = 2;  // each bar reaches 0.02 mm into the next row

struct Pdf417BarGeometry {
  int32_t moduleWidth = 0;   // X
  int32_t rowHeight = 0;
  int32_t quietZone = 0;     // offset of the symbol on both axes
  int32_t barReduction = 0;  // > 0: percent of X off each side; < 0: |w x b| off each side
};

// Upright: row r from quietZone + r x rowHeight down, each bar to 2 units past its row.
// The start and stop patterns, the same in every row, come out as one rectangle per bar
// down the whole symbol: the same dots as one per row, since the rows overlap. Then
// the rows' own bars, row by row, left to right.
void Pdf417UprightBars(const Pdf417Symbol& symbol, const Pdf417BarGeometry& g, std::vector<gdi::RECT>& out);

// Transposed (orientations 1 and 2): row r is a vertical stripe rowHeight wide laid from
// width - quietZone leftwards, its bars running down from quietZone, without overlap.
void Pdf417TransposedBars(const Pdf417Symbol& symbol, const Pdf417BarGeometry& g, int32_t width,
                          std::vector<gdi::RECT>& out);

}  // namespace matrix::pdf417
