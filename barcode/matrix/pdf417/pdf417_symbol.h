// PDF417 symbol structure: the symbol length descriptor, error correction, the choice of
// rows and columns, padding and the row indicators. Pure data, no drawing.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "barcode/matrix/common/matrix_result.h"

namespace matrix::pdf417 {

constexpr int kPdf417MinRows = 3;
constexpr int kPdf417MaxRows = 90;
constexpr int kPdf417MaxCodewords = 927;        // descriptor, data and error correction before padding
constexpr int kPdf417MaxSymbolCodewords = 928;  // every codeword of the finished symbol grid
constexpr int kPdf417MaxPatternText = 32000;    // the row pattern text of the whole symbol

struct Pdf417Layout {
  int columns = 0;        // the record's columns: with the two row indicators; 0 automatic
  float aspectRatio = 0;  // wanted height / width; up to 0.01 means none
  int moduleWidth = 40;   // X in 0.01 mm (only its ratio to the row height matters here)
  int rowHeight = 81;     // in 0.01 mm
};

struct Pdf417Symbol {
  int rows = 0;
  int dataColumns = 0;
  int ecLevel = 0;
  // rows * dataColumns codewords in symbol order: descriptor, data, padding, error correction.
  std::vector<uint16_t> codewords;

  uint16_t LeftIndicator(int row) const;
  uint16_t RightIndicator(int row) const;
  // Modules across: start, two row indicators, the data columns, stop.
  int ModulesAcross() const { return 17 * (dataColumns + 4) + 1; }
};

// The element widths of one row, bar first: start, left row indicator, the row's data
// columns, right row indicator, stop. `widths` is cleared first; a row has 8 (C + 3) + 9.
void Pdf417RowWidths(const Pdf417Symbol& symbol, int row, std::vector<uint8_t>& widths);

// 2 for levels 0 and below, 2^(level + 1) for 1 .. 8; 0 for a level above 8 (none fits).
int Pdf417EcCodewordCount(int ecLevel);

// Rows and data columns for n codewords (descriptor, data and error correction). A grid
// that would exceed 928 codewords is widened to the fewest columns that keep it within.
void Pdf417ChooseGeometry(int n, const Pdf417Layout& layout, int* rows, int* dataColumns);

// Builds the symbol from the data codewords (without descriptor). Returns kMatrixOk, or
// kMatrixInvalidDataLength when the codewords, the finished grid or its pattern text
// exceed the symbol's limits.
MatrixResult BuildPdf417Symbol(std::span<const uint16_t> data, int ecLevel, const Pdf417Layout& layout,
                               Pdf417Symbol* out);

}  // namespace matrix::pdf417
