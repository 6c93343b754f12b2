#include "barcode/matrix/pdf417_bars.h"

#include <algorithm>
#include <cstdlib>

namespace matrix {

namespace {

// Units taken off each side of a bar w modules wide (length units long), at most half
// its length: a reduction that large leaves nothing of the bar.
int32_t BarTrim(const Pdf417BarGeometry& g, int32_t w, int32_t length) {
  int64_t trim = 0;
  if (g.barReduction > 0) trim = int64_t(g.barReduction) * g.moduleWidth / 100;
  if (g.barReduction < 0) trim = std::llabs(int64_t(w) * g.barReduction);
  return int32_t(std::min<int64_t>(trim, length / 2));
}

// One bar across, [left, right), and the first row it has reached down from.
struct OpenBar {
  int32_t left = 0;
  int32_t right = 0;
  int32_t firstRow = 0;
};

class UprightBars {
 public:
  UprightBars(const Pdf417BarGeometry& g, std::vector<gdi::RECT>& out) : g_(g), out_(out) {}

  void Run(const Pdf417Symbol& symbol) {
    for (int r = 0; r < symbol.rows; ++r) {
      Pdf417RowWidths(symbol, r, widths_);
      RowBars();
      CarryDown(r);
    }
    for (const OpenBar& bar : open_) Close(bar, symbol.rows - 1);
  }

 private:
  void RowBars() {
    row_.clear();
    int32_t x = g_.quietZone;
    for (size_t e = 0; e < widths_.size(); ++e) {
      const int32_t length = widths_[e] * g_.moduleWidth;
      if (e % 2 == 0) {
        const int32_t trim = BarTrim(g_, widths_[e], length);
        if (length - 2 * trim > 0) row_.push_back(OpenBar{x + trim, x + length - trim, 0});
      }
      x += length;
    }
  }

  // Both lists run left to right: bars of the row above that this row repeats stay open,
  // the others end with the row above.
  void CarryDown(int r) {
    size_t k = 0;
    for (OpenBar& bar : row_) {
      bar.firstRow = r;
      while (k < open_.size() && open_[k].left < bar.left) Close(open_[k++], r - 1);
      if (k < open_.size() && open_[k].left == bar.left && open_[k].right == bar.right) {
        bar.firstRow = open_[k++].firstRow;
      }
    }
    while (k < open_.size()) Close(open_[k++], r - 1);
    open_.swap(row_);
  }

  void Close(const OpenBar& bar, int lastRow) {
    const int32_t top = g_.quietZone + bar.firstRow * g_.rowHeight;
    const int32_t bottom = g_.quietZone + (lastRow + 1) * g_.rowHeight + kPdf417RowOverlap;
    out_.push_back(gdi::RECT{bar.left, top, bar.right, bottom});
  }

  const Pdf417BarGeometry& g_;
  std::vector<gdi::RECT>& out_;
  std::vector<uint8_t> widths_;
  std::vector<OpenBar> row_;
  std::vector<OpenBar> open_;
};

}  // namespace

void Pdf417UprightBars(const Pdf417Symbol& symbol, const Pdf417BarGeometry& g, std::vector<gdi::RECT>& out) {
  out.clear();
  UprightBars(g, out).Run(symbol);
}

void Pdf417TransposedBars(const Pdf417Symbol& symbol, const Pdf417BarGeometry& g, int32_t width,
                          std::vector<gdi::RECT>& out) {
  out.clear();
  std::vector<uint8_t> widths;
  for (int r = 0; r < symbol.rows; ++r) {
    Pdf417RowWidths(symbol, r, widths);
    const int32_t right = width - g.quietZone - r * g.rowHeight;
    int32_t y = g.quietZone;
    for (size_t e = 0; e < widths.size(); ++e) {
      const int32_t length = widths[e] * g.moduleWidth;
      if (e % 2 == 0) {
        const int32_t trim = BarTrim(g, widths[e], length);
        if (length - 2 * trim > 0) out.push_back(gdi::RECT{right - g.rowHeight, y + trim, right, y + length - trim});
      }
      y += length;
    }
  }
}

}  // namespace matrix
