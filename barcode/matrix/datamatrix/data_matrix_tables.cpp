/*
 * Holds the symbol sizes and picks one for a codeword count. Squares come first, then rectangles,
 * each group in rising capacity, so the first entry that fits is the smallest. ChooseSize hands
 * over to one of two searches, which then apply the wanted width and the smallest size number.
 */
#include "barcode/matrix/datamatrix/data_matrix_tables.h"

namespace matrix::datamatrix {

namespace {

// ISO/IEC 16022 table 7.
constexpr SymbolSize kSizes[kSizeCount] = {
    {10, 10, 8, 8, 3, 5, 1},          {12, 12, 10, 10, 5, 7, 1},        {14, 14, 12, 12, 8, 10, 1},
    {16, 16, 14, 14, 12, 12, 1},      {18, 18, 16, 16, 18, 14, 1},      {20, 20, 18, 18, 22, 18, 1},
    {22, 22, 20, 20, 30, 20, 1},      {24, 24, 22, 22, 36, 24, 1},      {26, 26, 24, 24, 44, 28, 1},
    {32, 32, 14, 14, 62, 36, 1},      {36, 36, 16, 16, 86, 42, 1},      {40, 40, 18, 18, 114, 48, 1},
    {44, 44, 20, 20, 144, 56, 1},     {48, 48, 22, 22, 174, 68, 1},     {52, 52, 24, 24, 204, 84, 2},
    {64, 64, 14, 14, 280, 112, 2},    {72, 72, 16, 16, 368, 144, 4},    {80, 80, 18, 18, 456, 192, 4},
    {88, 88, 20, 20, 576, 224, 4},    {96, 96, 22, 22, 696, 272, 4},    {104, 104, 24, 24, 816, 336, 6},
    {120, 120, 18, 18, 1050, 408, 6}, {132, 132, 20, 20, 1304, 496, 8}, {144, 144, 22, 22, 1558, 620, 10},
    {8, 18, 6, 16, 5, 7, 1},          {8, 32, 6, 14, 10, 11, 1},        {12, 26, 10, 24, 16, 14, 1},
    {12, 36, 10, 16, 22, 18, 1},      {16, 36, 14, 16, 32, 24, 1},      {16, 48, 14, 22, 49, 28, 1},
};

// Each condition can only move the index up, so the capacity found first still holds. 20 codewords
// give index 5 (20 x 20), a wanted width of 30 raises it to 9 (32 x 32), and smallestSize 12 to 11
// (40 x 40).
int32_t ChooseSquare(int32_t codewords, const SizeRequest& request) {
  int32_t index = 0;
  while (index < kSquareCount && kSizes[index].dataCodewords < codewords) ++index;
  if (request.columns > 0)
    while (index < kSquareCount && kSizes[index].columns < request.columns) ++index;
  if (request.smallestSize >= 1 && request.smallestSize <= kSquareCount && index < request.smallestSize - 1)
    index = request.smallestSize - 1;
  return index < kSquareCount ? index : -1;
}

int32_t ChooseRectangle(int32_t codewords, const SizeRequest& request) {
  constexpr int32_t kRectangles = kSizeCount - kSquareCount;
  int32_t index = 0;  // within the rectangles
  while (index < kRectangles && kSizes[kSquareCount + index].dataCodewords < codewords) ++index;
  switch (request.columns) {
    case 32: index = 1; break;  // 8 x 32
    case 26: index = 2; break;  // 12 x 26
    // Two rectangles are 36 wide, so 35 selects the one with 12 rows and 36 the one with 16.
    case 35: index = 3; break;  // 12 x 36
    case 36: index = 4; break;  // 16 x 36
    default:
      if (request.columns > 0)
        while (index < kRectangles && kSizes[kSquareCount + index].columns < request.columns) ++index;
  }
  if (request.smallestSize >= 1 && request.smallestSize <= kRectangles && index < request.smallestSize - 1)
    index = request.smallestSize - 1;
  // The named widths set the index outright and may lower it, so capacity is tested again: 20
  // codewords with width 32 land on 8 x 32, which holds 10, and give -1 unless smallestSize raises
  // the index enough.
  if (index >= kRectangles || kSizes[kSquareCount + index].dataCodewords < codewords) return -1;
  return kSquareCount + index;
}

}  // namespace

// The index must be 0 to 29, so a -1 from ChooseSize has to be handled first. Callers get the
// table entry itself, and PlacementFor recognises a size by that address, so a copy would not
// match.
const SymbolSize& SizeAt(int32_t index) { return kSizes[index]; }

int32_t ChooseSize(int32_t codewords, const SizeRequest& request) {
  return request.rectangular ? ChooseRectangle(codewords, request) : ChooseSquare(codewords, request);
}

}  // namespace matrix::datamatrix
