#include "barcode/matrix/datamatrix/data_matrix_placement.h"

#include <vector>

#include "barcode/verify.h"

namespace matrix::datamatrix {

namespace {

// The mapping matrix: the data regions side by side without their patterns. Each
// module holds 1 + the index of the codeword bit it shows (codeword * 8 + bit), or
// kLight / kDark for the fixed corner, or 0 while unassigned.
class Placement {
 public:
  static constexpr int32_t kLight = -1;
  static constexpr int32_t kDark = -2;

  Placement(int32_t rows, int32_t columns) : rows_(rows), columns_(columns), cells_(size_t(rows * columns), 0) {}

  void Run() {
    int32_t codeword = 0;
    int32_t row = 4, col = 0;
    do {
      // The four corner cases, each at most once, where the sweep meets the edge.
      if (row == rows_ && col == 0) Corner1(codeword++);
      if (row == rows_ - 2 && col == 0 && columns_ % 4 != 0) Corner2(codeword++);
      if (row == rows_ - 2 && col == 0 && columns_ % 8 == 4) Corner3(codeword++);
      if (row == rows_ + 4 && col == 2 && columns_ % 8 == 0) Corner4(codeword++);
      // Up and to the right ...
      do {
        if (row < rows_ && col >= 0 && Cell(row, col) == 0) Utah(row, col, codeword++);
        row -= 2;
        col += 2;
      } while (row >= 0 && col < columns_);
      row += 1;
      col += 3;
      // ... then down and to the left.
      do {
        if (row >= 0 && col < columns_ && Cell(row, col) == 0) Utah(row, col, codeword++);
        row += 2;
        col -= 2;
      } while (row < rows_ && col >= 0);
      row += 3;
      col += 1;
    } while (row < rows_ || col < columns_);
    // Sizes that leave the bottom-right 2 x 2 free fill it with a fixed pattern.
    if (Cell(rows_ - 1, columns_ - 1) == 0) {
      Cell(rows_ - 1, columns_ - 1) = kDark;
      Cell(rows_ - 2, columns_ - 2) = kDark;
      Cell(rows_ - 1, columns_ - 2) = kLight;
      Cell(rows_ - 2, columns_ - 1) = kLight;
    }
  }

  int32_t At(int32_t row, int32_t col) const { return cells_[size_t(row * columns_ + col)]; }

 private:
  int32_t& Cell(int32_t row, int32_t col) { return cells_[size_t(row * columns_ + col)]; }

  // Bit 1 is the codeword's most significant bit. Positions beyond an edge wrap round.
  void Module(int32_t row, int32_t col, int32_t codeword, int32_t bit) {
    if (row < 0) {
      row += rows_;
      col += 4 - ((rows_ + 4) % 8);
    }
    if (col < 0) {
      col += columns_;
      row += 4 - ((columns_ + 4) % 8);
    }
    Cell(row, col) = 1 + codeword * 8 + (bit - 1);
  }

  // The standard "utah" shape of one codeword with its bit 8 at (row, col).
  void Utah(int32_t row, int32_t col, int32_t cw) {
    Module(row - 2, col - 2, cw, 1);
    Module(row - 2, col - 1, cw, 2);
    Module(row - 1, col - 2, cw, 3);
    Module(row - 1, col - 1, cw, 4);
    Module(row - 1, col, cw, 5);
    Module(row, col - 2, cw, 6);
    Module(row, col - 1, cw, 7);
    Module(row, col, cw, 8);
  }

  void Corner1(int32_t cw) {
    Module(rows_ - 1, 0, cw, 1);
    Module(rows_ - 1, 1, cw, 2);
    Module(rows_ - 1, 2, cw, 3);
    Module(0, columns_ - 2, cw, 4);
    Module(0, columns_ - 1, cw, 5);
    Module(1, columns_ - 1, cw, 6);
    Module(2, columns_ - 1, cw, 7);
    Module(3, columns_ - 1, cw, 8);
  }

  void Corner2(int32_t cw) {
    Module(rows_ - 3, 0, cw, 1);
    Module(rows_ - 2, 0, cw, 2);
    Module(rows_ - 1, 0, cw, 3);
    Module(0, columns_ - 4, cw, 4);
    Module(0, columns_ - 3, cw, 5);
    Module(0, columns_ - 2, cw, 6);
    Module(0, columns_ - 1, cw, 7);
    Module(1, columns_ - 1, cw, 8);
  }

  void Corner3(int32_t cw) {
    Module(rows_ - 3, 0, cw, 1);
    Module(rows_ - 2, 0, cw, 2);
    Module(rows_ - 1, 0, cw, 3);
    Module(0, columns_ - 2, cw, 4);
    Module(0, columns_ - 1, cw, 5);
    Module(1, columns_ - 1, cw, 6);
    Module(2, columns_ - 1, cw, 7);
    Module(3, columns_ - 1, cw, 8);
  }

  void Corner4(int32_t cw) {
    Module(rows_ - 1, 0, cw, 1);
    Module(rows_ - 1, columns_ - 1, cw, 2);
    Module(0, columns_ - 3, cw, 3);
    Module(0, columns_ - 2, cw, 4);
    Module(0, columns_ - 1, cw, 5);
    Module(1, columns_ - 3, cw, 6);
    Module(1, columns_ - 2, cw, 7);
    Module(1, columns_ - 1, cw, 8);
  }

  int32_t rows_, columns_;
  std::vector<int32_t> cells_;
};

// The placement depends on the size alone: computed once per size and kept.
const Placement& PlacementFor(const SymbolSize& size, int32_t mappingRows, int32_t mappingColumns) {
  static thread_local std::vector<Placement> cache[kSizeCount];  // per thread: no locking
  for (int32_t i = 0; i < kSizeCount; ++i) {
    if (&SizeAt(i) != &size) continue;
    if (cache[i].empty()) {
      cache[i].emplace_back(mappingRows, mappingColumns);
      cache[i].back().Run();
    }
    return cache[i].back();
  }
  static const Placement none(0, 0);
  return none;
}

}  // namespace

void PlaceSymbol(const SymbolSize& size, std::span<const uint8_t> codewords, ModuleMatrix* symbol) {
  const int32_t regionsDown = size.rows / (size.regionRows + 2);
  const int32_t regionsAcross = size.columns / (size.regionColumns + 2);
  const int32_t mappingRows = regionsDown * size.regionRows;
  const int32_t mappingColumns = regionsAcross * size.regionColumns;
  NOX_VERIFY(regionsDown * (size.regionRows + 2) == size.rows);
  NOX_VERIFY(regionsAcross * (size.regionColumns + 2) == size.columns);
  // The mapping matrix holds every codeword's eight bits; some sizes leave four modules over.
  NOX_VERIFY(codewords.size() == size_t(size.dataCodewords + size.ecCodewords));
  NOX_VERIFY(mappingRows * mappingColumns / 8 == size.dataCodewords + size.ecCodewords);
  const Placement& placement = PlacementFor(size, mappingRows, mappingColumns);
  symbol->Reset(size.columns, size.rows);

  // Finder (solid left and bottom edges) and timing (alternating top and right edges)
  // of every region.
  for (int32_t r = 0; r < regionsDown; ++r) {
    const int32_t top = r * (size.regionRows + 2);
    const int32_t bottom = top + size.regionRows + 1;
    for (int32_t c = 0; c < regionsAcross; ++c) {
      const int32_t left = c * (size.regionColumns + 2);
      const int32_t right = left + size.regionColumns + 1;
      for (int32_t x = left; x <= right; ++x) {
        symbol->Set(x, bottom, true);
        symbol->Set(x, top, (x - left) % 2 == 0);
      }
      for (int32_t y = top; y <= bottom; ++y) {
        symbol->Set(left, y, true);
        symbol->Set(right, y, (y - top) % 2 == 1);
      }
    }
  }
  // Region by region, so that no module needs a division to find its place.
  uint8_t* modules = symbol->modules.data();
  const size_t width = size_t(size.columns);
  for (int32_t row = 0; row < mappingRows; ++row) {
    const int32_t regionRow = row / size.regionRows;
    const int32_t y = regionRow * (size.regionRows + 2) + 1 + (row - regionRow * size.regionRows);
    uint8_t* line = modules + size_t(y) * width;
    int32_t col = 0;
    for (int32_t region = 0; region < regionsAcross; ++region) {
      uint8_t* out = line + size_t(region * (size.regionColumns + 2) + 1);
      for (int32_t k = 0; k < size.regionColumns; ++k, ++col) {
        const int32_t cell = placement.At(row, col);
        uint8_t dark = cell == Placement::kDark ? 1 : 0;
        if (cell > 0) {
          const uint32_t bitIndex = uint32_t(cell - 1);
          const size_t codeword = bitIndex >> 3;
          dark = codeword < codewords.size() ? uint8_t((codewords[codeword] >> (7 - (bitIndex & 7))) & 1) : 0;
        }
        out[k] = dark;
      }
    }
  }
}

}  // namespace matrix::datamatrix
