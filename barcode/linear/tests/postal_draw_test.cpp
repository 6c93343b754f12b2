// POSTNET and RM4SCC drawn into one-bit bitmaps, their bars read back from the pixels and
// compared with the published encodation of the data and its check character.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "barcode/linear/linear_barcode.h"
#include "barcode/linear/tests/drawing_fixture.h"
#include "barcode/linear/tests/postal_reference.h"
#include "barcode/linear/tests/test_text.h"

namespace linear {
namespace {

using linear_test::AreaForDots;
using linear_test::FrontEndParams;
using linear_test::U16;

struct ReadBar {
  int left, right;  // columns, right exclusive
  int top, bottom;  // rows, bottom exclusive
};

// Bars are the runs of black along `row`; each bar's extent is read in its middle column.
std::vector<ReadBar> ReadBars(const gdi::MemoryCanvas& canvas, int row) {
  std::vector<ReadBar> bars;
  for (int x = 0; x < canvas.width();) {
    if (!canvas.Black(x, row)) {
      ++x;
      continue;
    }
    ReadBar bar{x, x, 0, 0};
    while (x < canvas.width() && canvas.Black(x, row)) ++x;
    bar.right = x;
    const int mid = (bar.left + bar.right) / 2;
    bar.top = row;
    while (bar.top > 0 && canvas.Black(mid, bar.top - 1)) --bar.top;
    bar.bottom = row;
    while (bar.bottom < canvas.height() && canvas.Black(mid, bar.bottom)) ++bar.bottom;
    bars.push_back(bar);
  }
  return bars;
}

struct PostalDraw {
  int32_t result;
  std::vector<ReadBar> bars;
};

PostalDraw DrawPostal(int32_t type, const std::string& data, int width, int height, int dpi, int row) {
  gdi::MemoryCanvas canvas(width, height);
  LinearParams p = FrontEndParams(type, U16(data), false);
  const gdi::RECT area = AreaForDots(width, height, dpi);
  DrawLinearBarcode(canvas.dc(), &area, nullptr, &p, 1, dpi, dpi);
  return {p.result, p.result == kResultOk ? ReadBars(canvas, row) : std::vector<ReadBar>{}};
}

std::string RandomFrom(std::mt19937& rng, const std::string& alphabet, size_t length) {
  std::string out;
  for (size_t k = 0; k < length; ++k) out += alphabet[rng() % alphabet.size()];
  return out;
}

TEST(PostnetDrawing, BarsReadBackAsThePublishedEncodation) {
  std::mt19937 rng(11);
  for (int i = 0; i < 100; ++i) {
    const std::string digits = i == 0 ? "12345678901" : RandomFrom(rng, "0123456789", 11);
    for (int dpi : {203, 300}) {
      // About 72 mm by 3.2 mm, the size of a real POSTNET symbol.
      const int width = dpi * 285 / 100, height = dpi * 125 / 1000;
      const PostalDraw d = DrawPostal(kPostnet, digits, width, height, dpi, height - 3);
      ASSERT_EQ(d.result, kResultOk) << digits;
      std::string read;
      for (const ReadBar& b : d.bars) read += b.top <= 1 ? '1' : '0';
      EXPECT_EQ(read, linear_test::PostnetSymbol(digits)) << digits << " at " << dpi;
      ASSERT_FALSE(d.bars.empty());
      // Half bars are 40 % of the height, all bars reach the foot and stand on one pitch.
      for (const ReadBar& b : d.bars) {
        // The viewport's truncation may cost the last row.
        EXPECT_GE(b.bottom, height - 1);
        if (b.top > 1) {
          EXPECT_NEAR(height - b.top, height * 0.4, 1.5);
        }
      }
      const int pitch = d.bars[1].left - d.bars[0].left;
      for (size_t k = 1; k < d.bars.size(); ++k) EXPECT_NEAR(d.bars[k].left - d.bars[k - 1].left, pitch, 1);
    }
  }
}

TEST(PostnetDrawing, PitchBelowFiveUnitsFails) {
  // 309 logical units for 62 bars is a pitch of 4 (frame 5000 wide: area 309/5000 of the width).
  gdi::MemoryCanvas canvas(400, 100);
  LinearParams p = FrontEndParams(kPostnet, u"12345678901", false);
  p.margin = 0;
  const gdi::RECT area{0, 0, 5000, 5000 * 100 / 400};
  p.barReduction = 0;
  DrawLinearBarcode(canvas.dc(), &area, nullptr, &p, 1, 300, 300);
  EXPECT_EQ(p.result, kResultOk);
  // A margin that leaves less than 5 units per bar.
  p.margin = 200;
  DrawLinearBarcode(canvas.dc(), &area, nullptr, &p, 1, 300, 300);
  EXPECT_EQ(p.result, kResultLineWidthTooSmall);
  LinearParams ten = FrontEndParams(kPostnet, u"1234567890", false);
  DrawLinearBarcode(canvas.dc(), &area, nullptr, &ten, 1, 300, 300);
  EXPECT_EQ(ten.result, kResultInvalidLength);
}

TEST(Rm4sccDrawing, BarsReadBackAsThePublishedEncodation) {
  std::mt19937 rng(12);
  const std::string alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (int i = 0; i < 100; ++i) {
    const std::string text = i == 0 ? "SN34RD1A" : RandomFrom(rng, alphabet, 3 + rng() % 18);
    for (int dpi : {203, 300}) {
      const int bars = 2 + 4 * int(text.size() + 1);
      const int width = bars * dpi / 22 + 3, height = dpi * 2 / 10;  // 22 bars per inch, 5 mm high
      const PostalDraw d = DrawPostal(kRm4scc, text, width, height, dpi, height / 2);
      ASSERT_EQ(d.result, kResultOk) << text;
      std::string read;
      for (const ReadBar& b : d.bars) {
        const bool ascends = b.top <= 1;
        const bool descends = b.bottom >= height - 1;
        read += char('0' + 2 * ascends + descends);
        if (!ascends) {
          EXPECT_NEAR(b.top, height * 0.36, 1.5);
        }
        if (!descends) {
          EXPECT_NEAR(height - b.bottom, height * 0.36, 1.5);
        }
      }
      EXPECT_EQ(read, linear_test::Rm4sccSymbol(text)) << text << " at " << dpi;
    }
  }
  EXPECT_EQ(DrawPostal(kRm4scc, "AB", 300, 60, 300, 30).result, kResultInvalidLength);
}

}  // namespace
}  // namespace linear
