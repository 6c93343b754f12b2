// The engine paints its bars as one list through PatBltRects: under the anisotropic mappings
// it sets up, that lands on exactly the pixels FillRect gives each bar, in black, white and
// the nearest of them for other colours.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "barcode/linear/bar_layout.h"
#include "barcode/linear/tests/drawing_fixture.h"
#include "platform/gdi/owned.h"

namespace linear {
namespace {

using linear_test::BlackCount;

void SetMapping(gdi::HDC dc, int windowX, int windowY, int viewportX, int viewportY, int originX) {
  gdi::SetMapMode(dc, gdi::MM_ANISOTROPIC);
  gdi::SetWindowOrgEx(dc, 0, 0, nullptr);
  gdi::SetWindowExtEx(dc, windowX, windowY, nullptr);
  gdi::SetViewportOrgEx(dc, originX, 0, nullptr);
  gdi::SetViewportExtEx(dc, viewportX, viewportY, nullptr);
}

void PaintList(gdi::HDC dc, const BarList& bars, gdi::HBRUSH brush) {
  std::vector<gdi::RECT> rects;
  for (int k = 0; k < bars.count; ++k)
    rects.push_back(gdi::RECT{bars.bars[k].left, bars.bars[k].top, bars.bars[k].right, bars.bars[k].bottom});
  const gdi::ObjectSelection selection(dc, brush);
  ASSERT_EQ(gdi::PatBltRects(dc, rects.data(), int32_t(rects.size()), gdi::PATCOPY), 1);
}

bool SamePixels(const gdi::MemoryCanvas& a, const gdi::MemoryCanvas& b) {
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.Black(x, y) != b.Black(x, y)) return false;
  return true;
}

TEST(BarPainting, BarListEqualsFillRectPerBar) {
  std::mt19937 rng(7);
  for (int round = 0; round < 60; ++round) {
    const int width = 50 + int(rng() % 700), height = 20 + int(rng() % 200);
    const int viewportX = width - int(rng() % 20), viewportY = height - int(rng() % 10);
    const int originX = int(rng() % 9);
    BarList bars;
    bars.count = 1 + int(rng() % 200);
    for (int k = 0; k < bars.count; ++k) {
      // Bars of a few heights, anywhere in (and partly beyond) a 5000-unit frame.
      const int32_t left = int32_t(rng() % 5200) - 100;
      const int32_t top = int32_t(rng() % 3) * 100;
      bars.bars[k] = Bar{left, top, left + 1 + int32_t(rng() % 120), 1000 - int32_t(rng() % 2) * 150};
    }
    for (gdi::COLORREF color : {gdi::COLORREF(0), gdi::COLORREF(0xFFFFFF)}) {
      gdi::MemoryCanvas fast(width, height), slow(width, height);
      if (color != 0) {  // white bars show on black
        gdi::PatBlt(fast.dc(), 0, 0, width, height, gdi::BLACKNESS);
        gdi::PatBlt(slow.dc(), 0, 0, width, height, gdi::BLACKNESS);
      }
      SetMapping(fast.dc(), 5000, 1000, viewportX, viewportY, originX);
      SetMapping(slow.dc(), 5000, 1000, viewportX, viewportY, originX);
      const gdi::HBRUSH brush = gdi::CreateSolidBrush(color);
      PaintList(fast.dc(), bars, brush);
      for (int k = 0; k < bars.count; ++k) {
        const gdi::RECT r{bars.bars[k].left, bars.bars[k].top, bars.bars[k].right, bars.bars[k].bottom};
        gdi::FillRect(slow.dc(), &r, brush);
      }
      gdi::DeleteObject(brush);
      EXPECT_TRUE(SamePixels(fast, slow)) << "round " << round << " colour " << color;
    }
  }
}

TEST(BarPainting, OtherColoursTakeTheNearestOfBlackAndWhite) {
  gdi::MemoryCanvas canvas(100, 50);
  BarList bars;
  bars.bars[0] = Bar{10, 10, 20, 40};
  bars.count = 1;
  // A dark grey bar lands black, a light grey one leaves the white.
  const gdi::HBRUSH light = gdi::CreateSolidBrush(gdi::RGB(200, 200, 200));
  PaintList(canvas.dc(), bars, light);
  gdi::DeleteObject(light);
  EXPECT_EQ(BlackCount(canvas), 0);
  const gdi::HBRUSH grey = gdi::CreateSolidBrush(gdi::RGB(10, 10, 10));
  PaintList(canvas.dc(), bars, grey);
  gdi::DeleteObject(grey);
  EXPECT_EQ(BlackCount(canvas), 10 * 30);
}

}  // namespace
}  // namespace linear
