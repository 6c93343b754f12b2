#include "barcode/matrix/drawing/pdf417_bars.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "barcode/matrix/pdf417/pdf417_cluster_tables.h"

namespace matrix::pdf417 {

namespace {

// Units taken off each side of a bar w modules wide (length units long), at most half
// its length: a reduction that large leaves nothing of the bar.
int32_t BarTrim(const Pdf417BarGeometry& g, int32_t w, int32_t length) {
  int64_t trim = 0;
  if (g.barReduction > 0) trim = int64_t(g.barReduction) * g.moduleWidth / 100;
  if (g.barReduction < 0) trim = std::llabs(int64_t(w) * g.barReduction);
  return int32_t(std::min<int64_t>(trim, length / 2));
}

// Appends the bars of `count` elements (bar first) from x, each from top to bottom.
void AppendBars(const uint8_t* widths, size_t count, const Pdf417BarGeometry& g, int32_t x, int32_t top,
                int32_t bottom, std::vector<gdi::RECT>& out) {
  for (size_t e = 0; e < count; ++e) {
    const int32_t length = widths[e] * g.moduleWidth;
    if (e % 2 == 0) {
      const int32_t trim = BarTrim(g, widths[e], length);
      if (length - 2 * trim > 0) out.push_back(gdi::RECT{x + trim, top, x + length - trim, bottom});
    }
    x += length;
  }
}

}  // namespace

void Pdf417UprightBars(const Pdf417Symbol& symbol, const Pdf417BarGeometry& g, std::vector<gdi::RECT>& out) {
  out.clear();
  if (symbol.rows < 1 || symbol.codewords.size() < size_t(symbol.rows) * size_t(symbol.dataColumns)) return;
  const int32_t top = g.quietZone;
  const int32_t bottom = g.quietZone + symbol.rows * g.rowHeight + kPdf417RowOverlap;
  const int32_t patternLength = 17 * g.moduleWidth;
  // Start and stop are the same in every row: one rectangle per bar down the symbol.
  AppendBars(kPdf417StartWidths, std::size(kPdf417StartWidths), g, g.quietZone, top, bottom, out);
  const int32_t stopX = g.quietZone + (symbol.dataColumns + 3) * patternLength;
  AppendBars(kPdf417StopWidths, std::size(kPdf417StopWidths), g, stopX, top, bottom, out);
  for (int r = 0; r < symbol.rows; ++r) {
    const int cluster = r % 3;
    const int32_t rowTop = g.quietZone + r * g.rowHeight;
    const int32_t rowBottom = rowTop + g.rowHeight + kPdf417RowOverlap;
    int32_t x = g.quietZone + patternLength;
    auto codeword = [&](uint16_t value) {
      AppendBars(Pdf417CodewordPattern(cluster, value).data(), 8, g, x, rowTop, rowBottom, out);
      x += patternLength;
    };
    codeword(symbol.LeftIndicator(r));
    const uint16_t* row = symbol.codewords.data() + size_t(r) * size_t(symbol.dataColumns);
    for (int k = 0; k < symbol.dataColumns; ++k) codeword(row[k]);
    codeword(symbol.RightIndicator(r));
  }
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

}  // namespace matrix::pdf417
