// MaxiCode's drawing geometry, checked without graphics.
#include "barcode/matrix/drawing/maxicode_geometry.h"

#include <gtest/gtest.h>

#include <limits>

namespace matrix::maxicode {
namespace {

TEST(MaxiCodeGeometry, QuietZoneAndShrinkHaveTheirFloors) {
  struct Case {
    int32_t quietZone, barReduction, q, d;
  };
  // A quiet zone under 50 is raised to 50, and a bar reduction under 8 gives a shrink of 8. The
  // last case shows that the shrink has a ceiling too: the largest int32_t comes out as 43.
  for (const Case& c : {Case{0, 0, 50, 8}, Case{80, 12, 80, 12}, Case{-5, -5, 50, 8},
                        Case{50, std::numeric_limits<int32_t>::max(), 50, 43}}) {
    const MaxiCodeGeometry g = MaxiCodeGeometryFor(c.quietZone, c.barReduction);
    EXPECT_EQ(g.quietZone, c.q);
    EXPECT_EQ(g.shrink, c.d);
    EXPECT_EQ(g.Width(), 2550 + 2 * c.q);
    EXPECT_EQ(g.Height(), 2436 + 2 * c.q);
  }
}

TEST(MaxiCodeGeometry, BullseyeRadiiForTheLibrarysShrink) {
  const MaxiCodeGeometry g = MaxiCodeGeometryFor(0, 0);
  // The radii run from the outside in and alternate dark and light, starting dark. Each dark band
  // is 63 wide: 385 - 322, 251 - 188 and 116 - 53.
  const int32_t radii[6] = {385, 322, 251, 188, 116, 53};
  const auto circles = MaxiCodeBullseye(g);
  for (size_t k = 0; k < circles.size(); ++k) {
    EXPECT_EQ(circles[k].radius, radii[k]) << k;
    EXPECT_EQ(circles[k].dark, k % 2 == 0) << k;
    EXPECT_EQ(circles[k].centreX, 50 + 1231);
    // Vertically the centre is the middle of the full height, 1268. Horizontally it is 1281, not
    // the middle of the 2650 width.
    EXPECT_EQ(circles[k].centreY, (2436 + 100) / 2);
  }
}

TEST(MaxiCodeGeometry, HexagonsSitOnTheGrid) {
  const MaxiCodeGeometry g = MaxiCodeGeometryFor(0, 0);  // q 50, d 8
  const auto first = MaxiCodeHexagon(g, 0, 0);  // centre (49, 52)
  // Corners run clockwise from the top, at 43 above and below the centre and 36 to either side.
  const gdi::POINT expected[6] = {{49, 9}, {85, 33}, {85, 71}, {49, 95}, {13, 71}, {13, 33}};
  for (size_t k = 0; k < 6; ++k) {
    EXPECT_EQ(first[k].x, expected[k].x) << k;
    EXPECT_EQ(first[k].y, expected[k].y) << k;
  }
  // Even rows of the standard (odd here) sit half a module to the right.
  const auto shifted = MaxiCodeHexagon(g, 1, 2);
  EXPECT_EQ(shifted[0].x, 49 + 2 * 88 + 44);
  EXPECT_EQ(shifted[0].y, 52 + 76 - 43);
  // The last module stays inside the area.
  const auto last = MaxiCodeHexagon(g, 32, 29);
  // Corner 1 is on the right edge and corner 3 is the lowest.
  EXPECT_LT(last[1].x, g.Width());
  EXPECT_LT(last[3].y, g.Height());
}

}  // namespace
}  // namespace matrix::maxicode
