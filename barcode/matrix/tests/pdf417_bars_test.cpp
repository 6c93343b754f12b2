// PDF417 bar rectangles: the geometry the drawing fills, checked without graphics.
#include "barcode/matrix/drawing/pdf417_bars.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "barcode/matrix/pdf417/pdf417_encoder.h"

namespace matrix::pdf417 {
namespace {

Pdf417Symbol SymbolFor(const std::string& text, int level) {
  Pdf417Options options;  // text compaction
  options.ecLevel = level;
  Pdf417Symbol symbol;
  EXPECT_EQ(Encode({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, options, &symbol), kMatrixOk);
  return symbol;
}

// Units covered by a list of rectangles, on a grid of the symbol's size.
std::vector<uint8_t> Coverage(const std::vector<gdi::RECT>& rects, int32_t width, int32_t height) {
  std::vector<uint8_t> grid(size_t(width) * size_t(height), 0);
  for (const gdi::RECT& r : rects) {
    for (int32_t y = r.top; y < r.bottom; ++y) {
      for (int32_t x = r.left; x < r.right; ++x) grid[size_t(y) * size_t(width) + size_t(x)] = 1;
    }
  }
  return grid;
}

// One rectangle per bar and row, straight from the row widths.
std::vector<gdi::RECT> BarsRowByRow(const Pdf417Symbol& symbol, const Pdf417BarGeometry& g) {
  std::vector<gdi::RECT> rects;
  std::vector<uint8_t> widths;
  for (int r = 0; r < symbol.rows; ++r) {
    Pdf417RowWidths(symbol, r, widths);
    int32_t x = g.quietZone;
    const int32_t top = g.quietZone + r * g.rowHeight;
    for (size_t e = 0; e < widths.size(); ++e) {
      const int32_t length = widths[e] * g.moduleWidth;
      const int32_t trim = g.barReduction > 0 ? g.barReduction * g.moduleWidth / 100 : -g.barReduction * widths[e];
      if (e % 2 == 0 && length > 2 * trim) rects.push_back({x + trim, top, x + length - trim, top + g.rowHeight + 2});
      x += length;
    }
  }
  return rects;
}

TEST(Pdf417Bars, StartAndStopRunDownTheWholeSymbol) {
  const Pdf417Symbol symbol = SymbolFor("AB", 0);  // four rows of 86 modules
  Pdf417BarGeometry g;
  g.moduleWidth = 40;
  g.rowHeight = 81;
  std::vector<gdi::RECT> bars;
  Pdf417UprightBars(symbol, g, bars);
  auto has = [&](gdi::RECT want) {
    for (const gdi::RECT& r : bars)
      if (r.left == want.left && r.top == want.top && r.right == want.right && r.bottom == want.bottom) return true;
    return false;
  };
  EXPECT_TRUE(has({0, 0, 320, 4 * 81 + 2}));            // the start pattern's 8-module bar
  EXPECT_TRUE(has({86 * 40 - 40, 0, 86 * 40, 4 * 81 + 2}));  // the stop pattern's last bar
  for (const gdi::RECT& r : bars) {
    EXPECT_EQ((r.bottom - 2) % 81, 0);  // every rectangle ends 2 units into the row below
    EXPECT_EQ(r.top % 81, 0);
  }
}

struct CoverageCase {
  std::string text;
  int level;
  int32_t quietZone;
  int32_t barReduction;
};

class Pdf417BarCoverage : public testing::TestWithParam<CoverageCase> {};

TEST_P(Pdf417BarCoverage, MergedBarsCoverExactlyTheRowsBars) {
  const CoverageCase& c = GetParam();
  const Pdf417Symbol symbol = SymbolFor(c.text, c.level);
  Pdf417BarGeometry g;
  g.moduleWidth = 5;
  g.rowHeight = 3;  // each bar reaches 2 of the next row's 3 units
  g.quietZone = c.quietZone;
  g.barReduction = c.barReduction;
  std::vector<gdi::RECT> merged;
  Pdf417UprightBars(symbol, g, merged);
  const std::vector<gdi::RECT> rowByRow = BarsRowByRow(symbol, g);
  EXPECT_LT(merged.size(), rowByRow.size());
  const int32_t width = symbol.ModulesAcross() * g.moduleWidth + 2 * g.quietZone;
  const int32_t height = symbol.rows * g.rowHeight + 2 * g.quietZone + 2;
  EXPECT_EQ(Coverage(merged, width, height), Coverage(rowByRow, width, height));
}

INSTANTIATE_TEST_SUITE_P(Symbols, Pdf417BarCoverage,
                         testing::Values(CoverageCase{"AB", 0, 0, 0}, CoverageCase{"PDF417 bars, merged", 3, 7, 0},
                                         CoverageCase{"reduced bars 0123456789", 2, 0, 20},
                                         CoverageCase{"negative reduction", 1, 3, -1},
                                         CoverageCase{std::string(300, 'x'), 4, 1, 0}));

TEST(Pdf417Bars, TransposedRowsAreStripesFromTheRightEdge) {
  const Pdf417Symbol symbol = SymbolFor("AB", 0);
  Pdf417BarGeometry g;
  g.moduleWidth = 40;
  g.rowHeight = 81;
  g.quietZone = 10;
  const int32_t width = 4 * 81 + 20;
  std::vector<gdi::RECT> bars;
  Pdf417TransposedBars(symbol, g, width, bars);
  ASSERT_FALSE(bars.empty());
  // Row 0's start bar: the rightmost stripe, from the top quiet zone 8 modules down.
  EXPECT_EQ(bars.front().left, width - 10 - 81);
  EXPECT_EQ(bars.front().right, width - 10);
  EXPECT_EQ(bars.front().top, 10);
  EXPECT_EQ(bars.front().bottom, 10 + 320);
  // Row 3's stop bar: the leftmost stripe, ending the symbol's 86 modules down.
  EXPECT_EQ(bars.back().left, 10);
  EXPECT_EQ(bars.back().bottom, 10 + 86 * 40);
  std::vector<uint8_t> widths;
  Pdf417RowWidths(symbol, 0, widths);
  EXPECT_EQ(bars.size(), size_t(symbol.rows) * (widths.size() + 1) / 2);
}

}  // namespace
}  // namespace matrix::pdf417
