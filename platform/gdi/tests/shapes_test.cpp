// Rectangles, lines, ellipses and polygons, pixel by pixel; and the mapping they go through.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/tests/canvas.h"

using namespace gdi;
using gdi_test::Art;
using gdi_test::BlackBounds;
using gdi_test::BlackCount;
using gdi_test::BlackSet;
using gdi_test::Rows;

namespace {

// Moves a pixel set by (dx, dy). Nothing is clipped, so comparing the result with a drawn set only
// makes sense when both copies of the shape lie wholly inside the bitmap.
std::set<std::pair<int32_t, int32_t>> Shifted(const std::set<std::pair<int32_t, int32_t>>& s, int32_t dx, int32_t dy) {
  std::set<std::pair<int32_t, int32_t>> out;
  for (auto [x, y] : s) out.emplace(x + dx, y + dy);
  return out;
}

// Reflects columns about x = width / 2. With width 200, columns 99 and 100 change places; with
// width 199, column 99 maps to itself, which puts the axis half a dot further left.
std::set<std::pair<int32_t, int32_t>> Mirrored(const std::set<std::pair<int32_t, int32_t>>& s, int32_t width) {
  std::set<std::pair<int32_t, int32_t>> out;
  for (auto [x, y] : s) out.emplace(width - 1 - x, y);
  return out;
}

}  // namespace

// The right and bottom arguments are exclusive: a box from (1, 1) to (7, 5) puts its outline on
// columns 1 and 6 and rows 1 and 4.
TEST(Rectangle, OnePixelPenPaintsTheOutermostRowsAndColumns) {
  MemoryCanvas c(8, 6);
  SelectObject(c.dc(), GetStockObject(NULL_BRUSH));
  EXPECT_EQ(Rectangle(c.dc(), 1, 1, 7, 5), 1);
  EXPECT_EQ(Art(c), Rows({"........",
                           ".######.",
                           ".#....#.",
                           ".#....#.",
                           ".######.",
                           "........"}));
}

TEST(Rectangle, ConcentricOutlinesOfALabelFrame) {
  // A frame of thickness 2 at (0, 0), 10 x 10: each outline shrinks by one dot first.
  MemoryCanvas c(10, 10);
  SelectObject(c.dc(), GetStockObject(NULL_BRUSH));
  // The first pass outlines columns 1 to 8, the second 2 to 7, and the rows likewise. Together
  // they make a ring two dots thick with no gap between the outlines.
  for (int i = 1; i <= 2; ++i) Rectangle(c.dc(), i, i, 10 - i, 10 - i);
  EXPECT_EQ(Art(c), Rows({"..........",
                           ".########.",
                           ".########.",
                           ".##....##.",
                           ".##....##.",
                           ".##....##.",
                           ".##....##.",
                           ".########.",
                           ".########.",
                           ".........."}));
}

// The exclusive box from (1, 1) to (5, 4) holds 4 x 3 dots. Without a pen the fill also gives up
// the last column and row where the outline would have been, leaving 3 x 2 dots: columns 1 to 3,
// rows 1 and 2.
TEST(Rectangle, NullPenFillsOneDotShortOnTheRightAndBottom) {
  MemoryCanvas c(6, 5);
  SelectObject(c.dc(), GetStockObject(NULL_PEN));
  SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
  Rectangle(c.dc(), 1, 1, 5, 4);
  EXPECT_EQ(Art(c), Rows({"......",
                           ".###..",
                           ".###..",
                           "......",
                           "......"}));
}

// The box covers columns 1 to 7 and rows 1 to 6. The two-dot border grows inwards from there, so
// only columns 3 to 5 of rows 3 and 4 stay open.
TEST(Rectangle, InsideFramePenStaysInsideTheBox) {
  MemoryCanvas c(9, 8);
  HPEN pen = CreatePen(PS_INSIDEFRAME, 2, RGB(0, 0, 0));
  SelectObject(c.dc(), pen);
  Rectangle(c.dc(), 1, 1, 8, 7);
  EXPECT_EQ(Art(c), Rows({".........",
                           ".#######.",
                           ".#######.",
                           ".##...##.",
                           ".##...##.",
                           ".#######.",
                           ".#######.",
                           "........."}));
  // The stock pen goes back in first because GDI objects must not be deleted while a DC still has
  // them selected.
  SelectObject(c.dc(), GetStockObject(BLACK_PEN));
  DeleteObject(pen);
}

// Three dots centred on columns 2 and 7 cover columns 1 to 3 and 6 to 8, one dot outside the box
// on each side. The same happens on the rows, so only a 2 x 2 hole is left.
TEST(Rectangle, WideSolidPenIsCentredOnTheOutline) {
  MemoryCanvas c(10, 10);
  HPEN pen = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
  SelectObject(c.dc(), pen);
  SelectObject(c.dc(), GetStockObject(NULL_BRUSH));
  Rectangle(c.dc(), 2, 2, 8, 8);  // outline through columns 2 and 7
  EXPECT_EQ(Art(c), Rows({"..........",
                           ".########.",
                           ".########.",
                           ".########.",
                           ".###..###.",
                           ".###..###.",
                           ".########.",
                           ".########.",
                           ".########.",
                           ".........."}));
  SelectObject(c.dc(), GetStockObject(BLACK_PEN));
  DeleteObject(pen);
}

TEST(Rectangle, BarsThroughAnAnisotropicMappingTileWithoutGaps) {
  // Adjacent logical bars share device edges whatever the scale.
  MemoryCanvas c(97, 4);
  // The mode is set before the extents because text mode does not use them.
  SetMapMode(c.dc(), MM_ANISOTROPIC);
  // 5000 units go onto 97 pixels, so a bar of 137 units is about 2.66 pixels wide. The first edges
  // fall at 2.66 and 5.32 and round to 3 and 5, giving bars of three and then two pixels that meet
  // at column 3.
  SetWindowExtEx(c.dc(), 5000, 100, nullptr);
  SetViewportExtEx(c.dc(), 97, 4, nullptr);
  // The outline has the colour of the fill and lies inside the box. With a null pen each bar would
  // lose its last column and leave a white gap before the next one.
  HPEN pen = CreatePen(PS_INSIDEFRAME, 1, RGB(0, 0, 0));
  HBRUSH brush = CreateSolidBrush(RGB(0, 0, 0));
  SelectObject(c.dc(), pen);
  SelectObject(c.dc(), brush);
  int64_t covered = 0;
  // The step does not divide 5000, so the last of the 37 bars starts at 4932 and is cut off at
  // 5000. It maps to 96..97, a single column that must still be painted.
  for (int32_t left = 0; left < 5000; left += 137) Rectangle(c.dc(), left, 0, std::min(left + 137, 5000), 100);
  for (int x = 0; x < 97; ++x) covered += c.Black(x, 0) ? 1 : 0;
  EXPECT_EQ(covered, 97) << Art(c);
  EXPECT_EQ(BlackCount(c), 97 * 4);
  SelectObject(c.dc(), GetStockObject(BLACK_PEN));
  SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
  DeleteObject(pen);
  DeleteObject(brush);
}

TEST(Mapping, LogicalRectangleThroughPositiveAndNegativeExtents) {
  struct Case {
    int32_t windowExtX, windowExtY, windowOrgX, windowOrgY;
    RECT expected;
  };
  // Window 0..100 onto viewport (10, 20) extent (50, 30): logical (20, 10)-(60, 50).
  const Case cases[] = {
      {100, 100, 0, 0, RECT{20, 23, 40, 35}},
      {-100, 100, 100, 0, RECT{30, 23, 50, 35}},   // x flipped about the window's middle
      {100, -100, 0, 100, RECT{20, 35, 40, 47}},   // y flipped
      {-100, -100, 100, 100, RECT{30, 35, 50, 47}},
  };
  for (const Case& k : cases) {
    MemoryCanvas c(80, 60);
    SetMapMode(c.dc(), MM_ANISOTROPIC);
    SetWindowOrgEx(c.dc(), k.windowOrgX, k.windowOrgY, nullptr);
    SetWindowExtEx(c.dc(), k.windowExtX, k.windowExtY, nullptr);
    SetViewportOrgEx(c.dc(), 10, 20, nullptr);
    SetViewportExtEx(c.dc(), 50, 30, nullptr);
    SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
    RECT r{20, 10, 60, 50};
    FillRect(c.dc(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    RECT b = BlackBounds(c);
    EXPECT_EQ(b.left, k.expected.left) << k.windowExtX << "," << k.windowExtY;
    EXPECT_EQ(b.top, k.expected.top) << k.windowExtX << "," << k.windowExtY;
    EXPECT_EQ(b.right, k.expected.right) << k.windowExtX << "," << k.windowExtY;
    EXPECT_EQ(b.bottom, k.expected.bottom) << k.windowExtX << "," << k.windowExtY;
    // The bounding box alone would not notice holes; a count equal to its area shows that the fill
    // is solid.
    EXPECT_EQ(BlackCount(c), int64_t(b.right - b.left) * (b.bottom - b.top));
    // The round trip is exact here because both corners land on whole device pixels: y = 50 goes
    // to 20 + 15 = 35 and comes back as 15 * 100 / 30 = 50.
    POINT p[2] = {{20, 10}, {60, 50}};
    LPtoDP(c.dc(), p, 2);
    DPtoLP(c.dc(), p, 2);
    EXPECT_EQ(p[0].x, 20);
    EXPECT_EQ(p[1].y, 50);
  }
}

TEST(Mapping, RoundsHalvesUpwardForEveryExtentAndOrigin) {
  // round(v) = floor(v + 1/2) of (x - window origin) * viewport extent / window extent,
  // plus the viewport origin, checked exactly in 128 bits; the extents straddle the size
  // up to which the products fit in 64 bits.
  auto expected = [](int64_t x, int64_t windowOrg, int64_t windowExt, int64_t viewportOrg, int64_t viewportExt) {
    __int128 n = 2 * __int128(x - windowOrg) * viewportExt + windowExt, d = 2 * __int128(windowExt);
    // The divisor is made positive first, so that the sign of n alone tells whether the quotient
    // is negative.
    if (d < 0) n = -n, d = -d;
    __int128 q = n / d;
    // C++ division truncates towards zero, so a negative quotient with a remainder needs one less
    // to become a floor. For -5 * 1 / 7, n = -3 and d = 14 give 0, corrected to -1.
    if (n % d != 0 && n < 0) --q;
    // Results saturate at half the 32-bit range, after the origin is added, so extreme inputs have
    // a defined answer instead of wrapping.
    return int32_t(std::clamp<__int128>(q + viewportOrg, INT32_MIN / 2, INT32_MAX / 2));
  };
  // Neither list of extents may hold zero: each serves as a divisor, the window extent in LPtoDP
  // and the viewport extent in DPtoLP.
  const int32_t viewportExtents[] = {1, 3, 599, -600, (1 << 29) - 1, 1 << 29, (1 << 29) + 1, -(1 << 29) - 1, INT32_MAX, INT32_MIN};
  const int32_t windowExtents[] = {1, -1, 2, 7, 5000, -5000, 1 << 30, INT32_MIN, INT32_MAX};
  const int32_t coordinates[] = {0, 1, -1, 2499, 2500, -2501, 1 << 29, -(1 << 30), INT32_MAX, INT32_MIN};
  MemoryCanvas c(4, 4);
  SetMapMode(c.dc(), MM_ANISOTROPIC);
  for (int32_t ve : viewportExtents) {
    for (int32_t we : windowExtents) {
      SetWindowExtEx(c.dc(), we, we, nullptr);
      SetViewportExtEx(c.dc(), ve, ve, nullptr);
      // The y origin is extreme on purpose: INT32_MIN - INT32_MAX is -(2^32 - 1), so even the
      // subtraction does not fit in 32 bits.
      SetWindowOrgEx(c.dc(), -7, INT32_MAX, nullptr);
      SetViewportOrgEx(c.dc(), 3, -11, nullptr);
      for (int32_t x : coordinates) {
        POINT p{x, x};
        ASSERT_EQ(LPtoDP(c.dc(), &p, 1), 1);
        EXPECT_EQ(p.x, expected(x, -7, we, 3, ve)) << x << " * " << ve << " / " << we;
        EXPECT_EQ(p.y, expected(x, INT32_MAX, we, -11, ve)) << x << " * " << ve << " / " << we;
        POINT back{x, x};
        ASSERT_EQ(DPtoLP(c.dc(), &back, 1), 1);
        // The inverse is the same formula with the window and viewport values changing places, and
        // it rounds halves upward too.
        EXPECT_EQ(back.x, expected(x, 3, ve, -7, we)) << x << " * " << we << " / " << ve;
      }
    }
  }
}

// In text mode setting an extent succeeds, but points still map to themselves. In anisotropic mode
// a zero on either axis is refused, as the mapping divides by the extents.
TEST(Mapping, TextModeIgnoresExtentsAndZeroExtentsAreRefused) {
  MemoryCanvas c(10, 10);
  SIZE previous;
  EXPECT_EQ(SetWindowExtEx(c.dc(), 5, 5, &previous), 1);
  POINT p{3, 4};
  LPtoDP(c.dc(), &p, 1);
  EXPECT_EQ(p.x, 3);
  SetMapMode(c.dc(), MM_ANISOTROPIC);
  EXPECT_EQ(SetWindowExtEx(c.dc(), 0, 5, nullptr), 0);
  EXPECT_EQ(SetViewportExtEx(c.dc(), 5, 0, nullptr), 0);
  EXPECT_EQ(SetMapMode(c.dc(), 3), 0) << "modes we do not have";
  EXPECT_EQ(LPtoDP(c.dc(), nullptr, 1), 0);
}

TEST(Lines, AOneDotLineLeavesOutItsEndPoint) {
  MemoryCanvas c(12, 12);
  MoveToEx(c.dc(), 0, 0, nullptr);
  LineTo(c.dc(), 10, 0);
  for (int x = 0; x < 12; ++x) EXPECT_EQ(c.Black(x, 0), x < 10) << x;
  c.Clear();
  MoveToEx(c.dc(), 10, 11, nullptr);
  // The dot left out is the one the line is heading for, not the one with the larger coordinate:
  // going up from row 11 to row 2 paints rows 11 to 3.
  LineTo(c.dc(), 10, 2);  // upwards
  for (int y = 0; y < 12; ++y) EXPECT_EQ(c.Black(10, y), y >= 3) << y;
  c.Clear();
  MoveToEx(c.dc(), 1, 1, nullptr);
  LineTo(c.dc(), 5, 5);
  EXPECT_EQ(BlackSet(c), (std::set<std::pair<int32_t, int32_t>>{{1, 1}, {2, 2}, {3, 3}, {4, 4}}));
  POINT at;
  // MoveToEx hands back the position it replaces, which is the end point (5, 5) although that
  // pixel was never painted.
  MoveToEx(c.dc(), 0, 0, &at);
  EXPECT_EQ(at.x, 5) << "LineTo moves the current position";
}

TEST(Lines, WideLinesAreExactlyAsThickAsThePen) {
  for (int32_t width : {2, 3, 4, 7}) {
    MemoryCanvas c(60, 40);
    HPEN pen = CreatePen(PS_SOLID, width, RGB(0, 0, 0));
    SelectObject(c.dc(), pen);
    MoveToEx(c.dc(), 10, 20, nullptr);
    LineTo(c.dc(), 50, 20);
    int32_t column = 0, row = 0;
    // Column 30 is halfway along the line, well away from the round ends, so it shows the bare
    // thickness.
    for (int y = 0; y < 40; ++y) column += c.Black(30, y) ? 1 : 0;
    EXPECT_EQ(column, width) << Art(c);
    // Round ends reach past the end points by half the width at the centre line.
    for (int x = 0; x < 60; ++x) row += c.Black(x, 20) ? 1 : 0;
    EXPECT_GE(row, 40);
    // Two half-width ends add about one pen width, and one more dot is allowed for rounding: 40 to
    // 48 dots for a pen of 7.
    EXPECT_LE(row, 40 + width + 1);
    // Vertical: the same thickness across.
    c.Clear();
    MoveToEx(c.dc(), 30, 5, nullptr);
    LineTo(c.dc(), 30, 35);
    int32_t across = 0;
    for (int x = 0; x < 60; ++x) across += c.Black(x, 20) ? 1 : 0;
    EXPECT_EQ(across, width);
    SelectObject(c.dc(), GetStockObject(BLACK_PEN));
    DeleteObject(pen);
  }
}

// A line without a pen still reports success; it just leaves no pixels.
TEST(Lines, NullPenDrawsNothing) {
  MemoryCanvas c(10, 10);
  SelectObject(c.dc(), GetStockObject(NULL_PEN));
  MoveToEx(c.dc(), 0, 0, nullptr);
  EXPECT_EQ(LineTo(c.dc(), 9, 9), 1);
  EXPECT_EQ(BlackCount(c), 0);
}

TEST(Shapes, EllipsesAndPolygonsAreTheSameInEveryQuadrant) {
  // The logical origin sits in the middle of the bitmap, so the four copies have
  // coordinates of every sign; each must cover the same pixels, and mirror images of a
  // symmetric shape must be mirror images.
  MemoryCanvas c(200, 200);
  SetViewportOrgEx(c.dc(), 100, 100, nullptr);
  SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
  HPEN pens[] = {static_cast<HPEN>(GetStockObject(BLACK_PEN)), static_cast<HPEN>(GetStockObject(NULL_PEN))};
  for (HPEN pen : pens) {
    SelectObject(c.dc(), pen);
    // The four origins used below keep each shape clear of the axes and the bitmap's edges. The
    // hexagon at (-80, -90) ends at (-36, -39), for example, so no copy is clipped and a plain
    // shift must match exactly.
    auto draw = [&](int32_t ox, int32_t oy, bool ellipse) {
      c.Clear();
      if (ellipse) {
        Ellipse(c.dc(), ox, oy, ox + 37, oy + 23);
      } else {
        const POINT hexagon[] = {{ox + 22, oy}, {ox + 44, oy + 12}, {ox + 44, oy + 39}, {ox + 22, oy + 51}, {ox, oy + 39}, {ox, oy + 12}};
        Polygon(c.dc(), hexagon, 6);
      }
      return BlackSet(c);
    };
    for (bool ellipse : {true, false}) {
      auto reference = draw(10, 10, ellipse);
      // Two empty sets would compare equal, so a shape that draws nothing has to be caught here.
      ASSERT_FALSE(reference.empty());
      EXPECT_EQ(draw(-80, 10, ellipse), Shifted(reference, -90, 0));
      EXPECT_EQ(draw(-80, -90, ellipse), Shifted(reference, -90, -100));
      EXPECT_EQ(draw(10, -90, ellipse), Shifted(reference, 0, -100));
    }
    // Mirror symmetry about the logical origin (a pixel boundary). Without a pen the
    // ellipse's box is one dot narrower, so its axis moves half a dot left; a pen's outline
    // is drawn edge by edge and leaves out end points, so only the fill is symmetric.
    const bool nullPen = pen == pens[1];
    c.Clear();
    // Pixels 80 to 119 with a pen, which swap under width 200; pixels 80 to 118 without one, which
    // swap under width 199.
    Ellipse(c.dc(), -20, -10, 20, 10);
    auto e = BlackSet(c);
    EXPECT_EQ(Mirrored(e, nullPen ? 199 : 200), e);
    if (nullPen) {
      c.Clear();
      const POINT diamond[] = {{0, -30}, {25, 0}, {0, 30}, {-25, 0}};
      Polygon(c.dc(), diamond, 4);
      auto d = BlackSet(c);
      EXPECT_EQ(Mirrored(d, 200), d);
    }
  }
}

// The outline touches columns 0 and 8 and rows 0 and 6, the outermost dots of an exclusive 9 x 7
// box.
TEST(Shapes, EllipseFillsItsBoxWithAnOutline) {
  MemoryCanvas c(9, 7);
  SelectObject(c.dc(), GetStockObject(NULL_BRUSH));
  Ellipse(c.dc(), 0, 0, 9, 7);
  EXPECT_EQ(Art(c), Rows({"..#####..",
                           ".#.....#.",
                           "#.......#",
                           "#.......#",
                           "#.......#",
                           ".#.....#.",
                           "..#####.."}));
}

TEST(Shapes, PolygonCoversPixelsWhoseCentresAreInside) {
  MemoryCanvas c(8, 8);
  SelectObject(c.dc(), GetStockObject(NULL_PEN));
  SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
  // The edges run along pixel boundaries, so the centres inside are those of columns 1 to 5 and
  // rows 1 to 4. Unlike Rectangle, a polygon without a pen loses no column or row.
  const POINT square[] = {{1, 1}, {6, 1}, {6, 5}, {1, 5}};
  Polygon(c.dc(), square, 4);
  EXPECT_EQ(BlackCount(c), 5 * 4);
  EXPECT_EQ(BlackBounds(c).right, 6);
  // A null point array and a single point are refused with 0.
  EXPECT_EQ(Polygon(c.dc(), nullptr, 4), 0);
  EXPECT_EQ(Polygon(c.dc(), square, 1), 0);
}

TEST(Shapes, PolygonsOfAnySizeFillThePixelsOfAnEvenOddCrossingCount) {
  // A pixel is inside when an odd number of edges cross its row's centre at or left of
  // its own centre; crossings are compared exactly, whatever the size of the polygon.
  std::mt19937 random(11);
  const int32_t spans[] = {40, 5000, 1 << 20, 1 << 30};
  MemoryCanvas c(61, 43);
  SelectObject(c.dc(), GetStockObject(NULL_PEN));
  SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
  for (int32_t span : spans) {
    for (int k = 0; k < 60; ++k) {
      // Three to seven corners.
      std::vector<POINT> p(size_t(3 + k % 5));
      for (POINT& q : p) {
        const int64_t near = int64_t(random() % 90) - 15;  // a corner near the bitmap or far out
        // Two times in three the coordinate stays near the bitmap; otherwise it moves by up to
        // half the span either way. The sum is made in 64 bits, and even the largest span keeps it
        // within 32.
        q.x = int32_t(random() % 3 ? near : near + int64_t(random() % uint32_t(span)) - span / 2);
        q.y = int32_t(random() % 3 ? near / 2 : near + int64_t(random() % uint32_t(span)) - span / 2);
      }
      c.Clear();
      ASSERT_EQ(Polygon(c.dc(), p.data(), int32_t(p.size())), 1);
      for (int32_t y = 0; y < c.height(); ++y)
        for (int32_t x = 0; x < c.width(); ++x)
          ASSERT_EQ(c.Black(x, y), gdi_test::CentreInside(p, x, y)) << "span " << span << " polygon " << k << " pixel " << x << "," << y;
    }
  }
}

TEST(Pixels, SetAndGetThroughTheMappingAndOutside) {
  MemoryCanvas c(4, 4);
  EXPECT_EQ(SetPixel(c.dc(), 1, 2, RGB(0, 0, 0)), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(c.dc(), 1, 2), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(c.dc(), 2, 2), RGB(255, 255, 255));
  // Column 4 is the first one outside a bitmap 4 wide. Writing there reports CLR_INVALID, just as
  // reading outside does.
  EXPECT_EQ(SetPixel(c.dc(), 4, 0, 0), CLR_INVALID);
  EXPECT_EQ(GetPixel(c.dc(), -1, 0), CLR_INVALID);
  // The return value is the colour really stored, not the one asked for.
  EXPECT_EQ(SetPixel(c.dc(), 1, 1, RGB(100, 100, 100)), RGB(0, 0, 0)) << "nearest of black and white";
}
