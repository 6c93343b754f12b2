// One polygon shape filled at many origins: against the pixel-centre rule for every copy,
// through whole-dot, scaled and mirrored mappings, clipped at every edge, recorded and
// played back, with pens, and refused on bad arguments.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/tests/canvas.h"

using namespace gdi;
using gdi_test::BlackCount;
using gdi_test::BlackSet;
using gdi_test::CentreInside;

namespace {

// Aggregate filled in field order in the tables below: mode, window origin, viewport origin,
// window extent, viewport extent. A negative extent mirrors that axis.
struct Mapping {
  int32_t mode = MM_TEXT;
  POINT windowOrg, viewportOrg;
  SIZE windowExt{1, 1}, viewportExt{1, 1};
};

// The mode is set before the extents because GDI ignores extents set while a fixed mode such as
// MM_TEXT is in force. With the order reversed, an anisotropic entry applied after an MM_TEXT one
// would lose its scale.
void Apply(HDC dc, const Mapping& m) {
  SetMapMode(dc, m.mode);
  SetWindowOrgEx(dc, m.windowOrg.x, m.windowOrg.y, nullptr);
  SetViewportOrgEx(dc, m.viewportOrg.x, m.viewportOrg.y, nullptr);
  SetWindowExtEx(dc, m.windowExt.cx, m.windowExt.cy, nullptr);
  SetViewportExtEx(dc, m.viewportExt.cx, m.viewportExt.cy, nullptr);
}

// LPtoDP converts in place, so the point is taken by value and the caller's logical point stays as
// it was.
POINT ToDevice(HDC dc, POINT p) {
  LPtoDP(dc, &p, 1);
  return p;
}

// A copy's device polygon and the box its pixels lie in.
struct DeviceCopy {
  std::vector<POINT> points;
  RECT box{};
};

// Needs at least one point, since the box grows from the first. Right and bottom hold the largest
// coordinates and are used as excluded edges: a polygon from x = 2 to x = 6 can hold the centres
// of pixels 2 to 5, as the centre of pixel 6 lies at 6.5.
DeviceCopy MakeCopy(std::vector<POINT> points) {
  DeviceCopy c;
  c.box = RECT{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const POINT& p : points) {
    c.box.left = std::min(c.box.left, p.x);
    c.box.top = std::min(c.box.top, p.y);
    c.box.right = std::max(c.box.right, p.x);
    c.box.bottom = std::max(c.box.bottom, p.y);
  }
  // Moved last, because the loop above still reads the points to build the box.
  c.points = std::move(points);
  return c;
}

// Every pixel is the brush's where some copy covers its centre, and untouched elsewhere.
void ExpectCopies(const MemoryCanvas& c, const std::vector<DeviceCopy>& copies, bool brushBlack, const char* what) {
  // ASSERT_EQ in this helper returns from the helper alone, so the calling test goes on to its
  // next case after a mismatch.
  for (int32_t y = 0; y < c.height(); ++y) {
    for (int32_t x = 0; x < c.width(); ++x) {
      bool covered = false;
      for (const DeviceCopy& copy : copies) {
        // The box test comes first to spare the polygon test for pixels that cannot be inside. It
        // changes the cost, not the answer.
        if (x < copy.box.left || x >= copy.box.right || y < copy.box.top || y >= copy.box.bottom) continue;
        if (CentreInside(copy.points, x, y)) {
          covered = true;
          break;
        }
      }
      // One comparison serves both brushes. A black brush on white makes covered pixels black; a
      // white brush on black makes covered pixels white and leaves the rest black, which is where
      // false == false gives true.
      ASSERT_EQ(c.Black(x, y), covered == brushBlack) << what << " pixel " << x << "," << y;
    }
  }
}

// Gives 3 to 8 vertices with coordinates from -reach to reach; reach 3 takes a remainder of 0 to 6
// and subtracts 3. Nothing keeps the vertices apart or the edges from crossing, so degenerate and
// self-crossing shapes occur too.
std::vector<POINT> RandomShape(std::mt19937& random, int32_t reach) {
  std::vector<POINT> shape(3 + random() % 6);
  for (POINT& p : shape) {
    p.x = int32_t(random() % uint32_t(2 * reach + 1)) - reach;
    p.y = int32_t(random() % uint32_t(2 * reach + 1)) - reach;
  }
  return shape;
}

// Origins whose copies straddle each edge and corner, lie inside, or miss the bitmap,
// chosen in device dots and taken back to logical units.
std::vector<POINT> EdgeOrigins(HDC dc, std::mt19937& random, int32_t width, int32_t height) {
  // The mapping under test must already be applied to the DC, because the conversion at the end
  // uses it. The last two entries lie 400 dots beyond the sides, farther than the shapes here
  // reach once scaled, so those copies miss the bitmap.
  std::vector<POINT> device = {{0, 0},          {width, 0},     {0, height},       {width, height},
                               {width / 2, 0},  {width / 2, height}, {0, height / 2}, {width, height / 2},
                               {-400, 10},      {width + 400, 10}};
  // Six more origins from 30 dots before the near edges to 29 past the far ones. The modulus is
  // unsigned, so the remainder cannot be negative before 30 is taken off.
  for (int i = 0; i < 6; ++i) {
    device.push_back(POINT{int32_t(random() % uint32_t(width + 60)) - 30, int32_t(random() % uint32_t(height + 60)) - 30});
  }
  // Under a scaled mapping this rounds, so an origin may come back a little off the dot chosen.
  // The tests therefore compute the expected positions from the returned logical points, not from
  // the list above.
  DPtoLP(dc, device.data(), int32_t(device.size()));
  return device;
}

// Prepares the background for the brush to come: with black set the canvas ends black, so that a
// white brush leaves a visible trace.
void Whiten(MemoryCanvas& c, bool black) {
  c.Clear();
  if (black) {
    // The fill below is meant in device dots, but the caller's mapping may scale, shift or mirror.
    // It is set aside and brought back, because the test goes on drawing through it.
    SaveDC(c.dc());
    SetMapMode(c.dc(), MM_TEXT);
    SetViewportOrgEx(c.dc(), 0, 0, nullptr);
    SetWindowOrgEx(c.dc(), 0, 0, nullptr);
    PatBlt(c.dc(), 0, 0, c.width(), c.height(), BLACKNESS);
    RestoreDC(c.dc(), -1);
  }
}

}  // namespace

TEST(PolygonCopies, UnderWholeDotMappingsEachCopyIsThePolygonOfItsPoints) {
  // The scales are whole numbers, 1, 3 by 2, -2 by 2 and 1 by -1, so mapping origin plus vertex
  // gives the same dot as adding their mapped parts. That is what lets a copy be compared with a
  // plain Polygon of its summed points.
  const Mapping mappings[] = {
      {MM_TEXT, {5, 3}, {13, -7}, {1, 1}, {1, 1}},
      {MM_ANISOTROPIC, {0, 0}, {10, 50}, {1, 1}, {3, 2}},
      {MM_ANISOTROPIC, {4, -6}, {150, 0}, {2, 3}, {-4, 6}},  // mirrored across
      {MM_ANISOTROPIC, {0, 0}, {0, 60}, {1, -1}, {1, 1}},    // mirrored down
  };
  // A fixed seed gives the same shapes and origins on each run, so a failure can be repeated.
  // Adding a draw or reordering the loops changes the cases that follow.
  std::mt19937 random(5);
  for (uint32_t bits : {1u, 24u}) {
    // 150 dots: not a whole number of words, and wide enough for spans of several words.
    MemoryCanvas c(150, 70, bits);
    for (const Mapping& m : mappings) {
      Apply(c.dc(), m);
      for (bool brushBlack : {true, false}) {
        // Without a pen the outline adds no pixels, and the centre rule alone decides what is
        // painted.
        SelectObject(c.dc(), GetStockObject(NULL_PEN));
        SelectObject(c.dc(), GetStockObject(brushBlack ? BLACK_BRUSH : WHITE_BRUSH));
        for (int32_t reach : {3, 12, 40}) {
          const std::vector<POINT> shape = RandomShape(random, reach);
          // Taken after Apply, since the origins are converted back through the mapping just set.
          const std::vector<POINT> origins = EdgeOrigins(c.dc(), random, c.width(), c.height());
          Whiten(c, !brushBlack);
          ASSERT_EQ(PolygonCopies(c.dc(), shape.data(), int32_t(shape.size()), origins.data(), int32_t(origins.size())), 1);
          std::vector<DeviceCopy> copies;
          for (const POINT& o : origins) {
            std::vector<POINT> points;
            // Origin and vertex are added in logical units and mapped once, as Polygon would do
            // with the same points.
            for (const POINT& s : shape) points.push_back(ToDevice(c.dc(), POINT{o.x + s.x, o.y + s.y}));
            copies.push_back(MakeCopy(points));
          }
          ExpectCopies(c, copies, brushBlack, "whole-dot mapping");
          // The same as one Polygon per copy.
          MemoryCanvas single(150, 70, bits);
          // The second canvas needs the same mapping, background, pen and brush as the first; a
          // difference in any of them would show up as a difference in the fill.
          Apply(single.dc(), m);
          Whiten(single, !brushBlack);
          SelectObject(single.dc(), GetStockObject(NULL_PEN));
          SelectObject(single.dc(), GetStockObject(brushBlack ? BLACK_BRUSH : WHITE_BRUSH));
          for (const POINT& o : origins) {
            std::vector<POINT> points;
            for (const POINT& s : shape) points.push_back(POINT{o.x + s.x, o.y + s.y});
            Polygon(single.dc(), points.data(), int32_t(points.size()));
          }
          // A second check that does not rest on CentreInside: both calls must leave the same
          // black pixels, even if the model above were mistaken.
          ASSERT_EQ(BlackSet(single), BlackSet(c));
        }
      }
    }
  }
}

TEST(PolygonCopies, SpansOfEveryLengthAtEveryAlignmentAndAcrossTheRightEdge) {
  // Rows of one bit are written a word at a time: lengths around the word sizes, each at
  // every bit offset, inside and running off the right edge (198 dots: the last word part
  // padding).
  MemoryCanvas c(198, 246);
  // The canvas height of 246 is 82 copies of 3 rows, so each copy below has rows of its own and no
  // two overlap.
  SelectObject(c.dc(), GetStockObject(NULL_PEN));
  SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
  for (int32_t length = 1; length <= 100; ++length) {
    const std::vector<POINT> bar = {{0, 0}, {length, 0}, {length, 3}, {0, 3}};
    std::vector<POINT> origins;
    // Copy k starts at column k on row 3k, so the left edges 0 to 40 pass through every bit offset
    // of a 32-bit word.
    for (int32_t k = 0; k < 41; ++k) origins.push_back(POINT{k, 3 * k});
    // Here the right edge is 178 + k whatever the length: up to k = 20 the bar ends inside or
    // exactly at column 198, and beyond that it is cut. For length 1 and k = 40 the bar starts at
    // 217 and is wholly outside. The rows run on from 123, below the first set.
    for (int32_t k = 0; k < 41; ++k) origins.push_back(POINT{198 - length - 20 + k, 123 + 3 * k});
    c.Clear();
    ASSERT_EQ(PolygonCopies(c.dc(), bar.data(), 4, origins.data(), int32_t(origins.size())), 1);
    for (int32_t y = 0; y < c.height(); ++y) {
      // Relies on the origins being pushed in row order, three rows to a copy: row 124 belongs to
      // origin 41, the first of the second set.
      const POINT& o = origins[size_t(y / 3)];
      for (int32_t x = 0; x < c.width(); ++x) {
        ASSERT_EQ(c.Black(x, y), x >= o.x && x < o.x + length) << "length " << length << " at " << x << "," << y;
      }
    }
  }
  // Every span of a bitmap's last row, which ends the bits (the sanitizer build checks
  // that no word reaches past them).
  MemoryCanvas last(64, 2);
  SelectObject(last.dc(), GetStockObject(NULL_PEN));
  SelectObject(last.dc(), GetStockObject(BLACK_BRUSH));
  // The two loops give all 2080 non-empty spans of a 64-dot row.
  for (int32_t left = 0; left < 64; ++left) {
    for (int32_t right = left + 1; right <= 64; ++right) {
      const POINT bar[] = {{0, 0}, {right - left, 0}, {right - left, 1}, {0, 1}};
      // Row 1 is the second of two, so the bar lies on the last row of the bitmap.
      const POINT origin{left, 1};
      last.Clear();
      ASSERT_EQ(PolygonCopies(last.dc(), bar, 4, &origin, 1), 1);
      for (int32_t x = 0; x < 64; ++x) ASSERT_EQ(last.Black(x, 1), x >= left && x < right) << left << "-" << right;
      // The count covers both rows, so it also shows that row 0 stayed white.
      ASSERT_EQ(BlackCount(last), right - left);
    }
  }
}

TEST(PolygonCopies, UnderAnyScaleEveryCopyIsTheScaledShapeAtItsRoundedOrigin) {
  // The MaxiCode playback: 2650 x 2536 units into 300 dots, straight and mirrored.
  const Mapping mappings[] = {
      {MM_ANISOTROPIC, {0, 0}, {0, 0}, {2650, 2536}, {300, 300}},
      {MM_ANISOTROPIC, {0, 0}, {300, 0}, {2650, 2536}, {-300, 300}},
      {MM_ANISOTROPIC, {17, 0}, {0, 300}, {2650, 2536}, {300, -300}},
      {MM_ANISOTROPIC, {0, 0}, {3, 2}, {7, 3}, {2, 1}},
  };
  std::mt19937 random(8);
  for (uint32_t bits : {1u, 24u}) {
    MemoryCanvas c(300, 300, bits);
    MemoryCanvas scale(1, 1);  // the same extents at zero origins: the scaling part alone
    for (const Mapping& m : mappings) {
      Apply(c.dc(), m);
      Mapping scaleOnly = m;
      // Dropping both origins leaves the scale and its rounding without any shift, as needed for
      // vertices, which are offsets from an origin and not positions.
      scaleOnly.windowOrg = scaleOnly.viewportOrg = POINT{0, 0};
      Apply(scale.dc(), scaleOnly);
      SelectObject(c.dc(), GetStockObject(NULL_PEN));
      SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
      for (int32_t reach : {50, 300}) {
        const std::vector<POINT> shape = RandomShape(random, reach);
        std::vector<POINT> origins = EdgeOrigins(c.dc(), random, c.width(), c.height());
        c.Clear();
        ASSERT_EQ(PolygonCopies(c.dc(), shape.data(), int32_t(shape.size()), origins.data(), int32_t(origins.size())), 1);
        std::vector<POINT> deviceShape;
        // The shape is scaled once and reused for the copies, so they all have the same dots
        // whatever their origin.
        for (const POINT& s : shape) deviceShape.push_back(ToDevice(scale.dc(), s));
        std::vector<DeviceCopy> copies;
        for (const POINT& o : origins) {
          // The origin alone goes through the full mapping. With 7 units to 2 dots and a shift of
          // 3, origin x = 5 lands on 3 + 1 = 4 and a vertex at 5 scales to 1, giving 5; mapping
          // their sum 10 in one step would round 20/7 to 3 and give 6.
          const POINT d = ToDevice(c.dc(), o);
          std::vector<POINT> points;
          for (const POINT& s : deviceShape) points.push_back(POINT{d.x + s.x, d.y + s.y});
          copies.push_back(MakeCopy(points));
        }
        ExpectCopies(c, copies, true, "scaled mapping");
      }
    }
  }
}

TEST(PolygonCopies, ShapesTooTallToHoldAreStillFilledByTheSameRule) {
  // Far-apart origins and a shape millions of rows tall: its rows are not held, each copy
  // is filled on its own.
  MemoryCanvas c(97, 41);
  SelectObject(c.dc(), GetStockObject(NULL_PEN));
  SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
  // The vertices span 2^25 rows, from -2^24 to 2^24, against a canvas of 41.
  const std::vector<POINT> shape = {{-(1 << 24), -(1 << 24)}, {1 << 23, 1 << 24}, {40, 3}, {1 << 24, -(1 << 22)}};
  // The first and third origins put their copies wholly above and wholly below the canvas; the
  // other two can reach it. The sums with the shape stay far within 32 bits, the largest being
  // 2^26 + 2^24.
  const std::vector<POINT> origins = {{0, -(1 << 26)}, {30, 20}, {-(1 << 25), 1 << 26}, {90, 0}};
  ASSERT_EQ(PolygonCopies(c.dc(), shape.data(), int32_t(shape.size()), origins.data(), int32_t(origins.size())), 1);
  std::vector<DeviceCopy> copies;
  for (const POINT& o : origins) {
    std::vector<POINT> points;
    for (const POINT& s : shape) points.push_back(POINT{o.x + s.x, o.y + s.y});
    copies.push_back(MakeCopy(points));
  }
  // Guards against a vacuous pass, where neither the model nor the drawing had anything on the
  // canvas.
  EXPECT_GT(BlackCount(c), 0);
  ExpectCopies(c, copies, true, "tall shape");
}

TEST(PolygonCopies, PensOutlineEachCopyInTurnAsPolygonDoes) {
  // Overlapping copies: each one's fill covers the outlines of those before it.
  const std::vector<POINT> shape = {{0, -9}, {8, -4}, {8, 5}, {0, 10}, {-8, 5}, {-8, -4}};
  // The first three are 8 units apart across while the shape is 16 wide, so they overlap. The
  // fourth crosses the left edge, and the last, at device 90,76 after doubling, crosses the right
  // and bottom edges.
  const std::vector<POINT> origins = {{10, 10}, {18, 14}, {26, 10}, {-3, 30}, {45, 38}};
  for (int32_t penWidth : {1, 3}) {
    // Colour surfaces are needed to tell the red outline from the blue fill; on one bit the order
    // of painting could be hidden.
    MemoryCanvas copies(90, 80, 24), polygons(90, 80, 24);
    HPEN pen = CreatePen(PS_SOLID, penWidth, RGB(200, 0, 0));
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 220));
    for (MemoryCanvas* c : {&copies, &polygons}) {
      Apply(c->dc(), Mapping{MM_ANISOTROPIC, {0, 0}, {0, 0}, {1, 1}, {2, 2}});
      SelectObject(c->dc(), pen);
      SelectObject(c->dc(), brush);
    }
    ASSERT_EQ(PolygonCopies(copies.dc(), shape.data(), int32_t(shape.size()), origins.data(), int32_t(origins.size())), 1);
    for (const POINT& o : origins) {
      std::vector<POINT> points;
      for (const POINT& s : shape) points.push_back(POINT{o.x + s.x, o.y + s.y});
      Polygon(polygons.dc(), points.data(), int32_t(points.size()));
    }
    const BitmapData a = copies.data(), b = polygons.data();
    // The byte comparison below makes sense only if both bitmaps have the same row length, hence
    // an assertion that stops the test.
    ASSERT_EQ(a.stride, b.stride);
    EXPECT_EQ(std::memcmp(a.bits, b.bits, size_t(a.stride) * size_t(a.height)), 0) << penWidth;
    // Both canvases still hold the pen and brush, and GDI objects must be selected out of every DC
    // before they are deleted.
    for (MemoryCanvas* c : {&copies, &polygons}) {
      SelectObject(c->dc(), GetStockObject(BLACK_PEN));
      SelectObject(c->dc(), GetStockObject(WHITE_BRUSH));
    }
    DeleteObject(pen);
    DeleteObject(brush);
  }
}

TEST(PolygonCopies, PlaybackOfARecordingEqualsDrawingDirectly) {
  const std::vector<POINT> hexagon = {{0, -43}, {36, -19}, {36, 19}, {0, 43}, {-36, 19}, {-36, -19}};
  std::vector<POINT> centres;
  // Odd rows are shifted by half a column step, 44 units, and the remainder test leaves gaps. Row
  // 1, column 0 gives 7 % 5 = 2 and is kept, at 93,128; row 0, column 1 gives 3 and is left out.
  for (int32_t row = 0; row < 12; ++row)
    for (int32_t column = 0; column < 11; ++column)
      if ((row * 7 + column * 3) % 5 < 3) centres.push_back(POINT{49 + 88 * column + (row % 2) * 44, 52 + 76 * row});
  const POINT triangle[] = {{10, 900}, {500, 980}, {30, 990}};
  // Sets the window side of the mapping and nothing of the viewport, so one scene can be drawn
  // directly or recorded and then scaled by whoever plays it. The triangles before and after the
  // copies show that the neighbouring records still play.
  auto scene = [&](HDC dc) {
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 1050, 1000, nullptr);
    SelectObject(dc, GetStockObject(NULL_PEN));
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Polygon(dc, triangle, 3);
    PolygonCopies(dc, hexagon.data(), int32_t(hexagon.size()), centres.data(), int32_t(centres.size()));
    Polygon(dc, triangle, 3);
  };
  // Has to run on the target DC before the scene or the playback, which bring no viewport of their
  // own. It scales 1050 by 1000 units to 119 by 113 dots, so a hexagon 72 units wide is about 8
  // dots.
  auto viewport = [](HDC dc) {
    SetMapMode(dc, MM_ANISOTROPIC);
    SetViewportOrgEx(dc, 4, 2, nullptr);
    SetViewportExtEx(dc, 119, 113, nullptr);
  };
  MemoryCanvas direct(130, 120), played(130, 120);
  viewport(direct.dc());
  scene(direct.dc());
  HDC recorder = CreateMetaFileW(nullptr);
  scene(recorder);
  // Closing ends the recording DC and yields the metafile, which the test owns and deletes at the
  // end.
  HMETAFILE metafile = CloseMetaFile(recorder);
  ASSERT_NE(metafile, 0u);
  viewport(played.dc());
  ASSERT_EQ(PlayMetaFile(played.dc(), metafile), 1);
  // Makes sure that the equality below does not compare two nearly empty canvases.
  EXPECT_GT(BlackCount(direct), 1000);
  EXPECT_EQ(BlackSet(played), BlackSet(direct));
  DeleteMetaFile(metafile);
}

TEST(PolygonCopies, RefusesBadArgumentsAndDrawsNothingWithoutCopiesOrTools) {
  MemoryCanvas c(20, 20);
  SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
  const POINT shape[] = {{0, 0}, {5, 0}, {5, 5}};
  const POINT origins[] = {{2, 2}};
  HDC recorder = CreateMetaFileW(nullptr);
  // The same calls go to a drawing DC and a recording one, since both must refuse alike.
  for (HDC dc : {c.dc(), recorder}) {
    EXPECT_EQ(PolygonCopies(0, shape, 3, origins, 1), 0);
    EXPECT_EQ(PolygonCopies(dc, nullptr, 3, origins, 1), 0);
    EXPECT_EQ(PolygonCopies(dc, shape, 3, nullptr, 1), 0);
    // A null shape is refused even with no copies to draw, whereas a valid shape with a count of 0
    // succeeds further down.
    EXPECT_EQ(PolygonCopies(dc, nullptr, 3, nullptr, 0), 0);
    EXPECT_EQ(PolygonCopies(dc, shape, 1, origins, 1), 0);
    EXPECT_EQ(PolygonCopies(dc, shape, -3, origins, 1), 0);
    // One more than the limit of 2^20. The array holds three points, so the count must be refused
    // before the points are read.
    EXPECT_EQ(PolygonCopies(dc, shape, (1 << 20) + 1, origins, 1), 0);
    EXPECT_EQ(PolygonCopies(dc, shape, 3, origins, -1), 0);
    EXPECT_EQ(PolygonCopies(dc, shape, 3, origins, (1 << 20) + 1), 0);
    EXPECT_EQ(PolygonCopies(dc, shape, 3, origins, 0), 1);
  }
  HMETAFILE metafile = CloseMetaFile(recorder);
  // Played onto the canvas with the black brush selected, so a refused call that had been recorded
  // anyway could show up in the count below.
  PlayMetaFile(c.dc(), metafile);
  DeleteMetaFile(metafile);
  EXPECT_EQ(BlackCount(c), 0) << "nothing recorded but the empty call";
  // With neither brush nor pen the call still succeeds and paints nothing.
  SelectObject(c.dc(), GetStockObject(NULL_BRUSH));
  SelectObject(c.dc(), GetStockObject(NULL_PEN));
  EXPECT_EQ(PolygonCopies(c.dc(), shape, 3, origins, 1), 1);
  EXPECT_EQ(BlackCount(c), 0);
  // Two points: no area, but a pen still draws the line there and back.
  SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
  EXPECT_EQ(PolygonCopies(c.dc(), shape, 2, origins, 1), 1);
  EXPECT_EQ(BlackCount(c), 0);
  SelectObject(c.dc(), GetStockObject(BLACK_PEN));
  EXPECT_EQ(PolygonCopies(c.dc(), shape, 2, origins, 1), 1);
  // The segment runs from 2,2 to 7,2. A GDI line leaves out its end point, so the way there paints
  // columns 2 to 6 and the way back 7 to 3, together six pixels.
  EXPECT_EQ(BlackCount(c), 6);
}
