/*
 * Works out where the parts of a MaxiCode symbol are drawn. MaxiCodeGeometryFor first limits the
 * two settings, and the other functions derive their coordinates from its result: the quiet zone
 * shifts positions, the shrink thins the dark shapes.
 */
#include "barcode/matrix/drawing/maxicode_geometry.h"

#include <algorithm>

namespace matrix::maxicode {

namespace {

constexpr int32_t kMinQuietZone = 50;
constexpr int32_t kMinShrink = 8;
constexpr int32_t kMaxShrink = 43;
constexpr int32_t kColumnPitch = 88;
constexpr int32_t kRowPitch = 76;
// Together with Height() / 2 this puts the bullseye on the centre of the module at row 16, column
// 14: 14 * 88 - 1 = 1231 across and 16 * 76 + 2 = 1218 down, plus the quiet zone. Change the
// pitches and this value together.
constexpr int32_t kBullseyeCentreX = 1231;
constexpr int32_t kRingRadii[6] = {387, 320, 253, 186, 118, 51};

}  // namespace

MaxiCodeGeometry MaxiCodeGeometryFor(int32_t quietZone, int32_t barReduction) {
  MaxiCodeGeometry g;
  g.quietZone = std::max(quietZone, kMinQuietZone);
  g.shrink = std::clamp(barReduction, kMinShrink, kMaxShrink);
  return g;
}

std::array<MaxiCodeCircle, 6> MaxiCodeBullseye(const MaxiCodeGeometry& g) {
  std::array<MaxiCodeCircle, 6> circles{};
  for (size_t k = 0; k < circles.size(); ++k) {
    // Dark circles shrink and light ones grow, so the dark rings lose the shrink on both edges.
    const bool dark = k % 2 == 0;
    // With shrink 8 the outer radii 387 and 320 become 385 and 322, so that dark ring narrows from
    // 67 to 63.
    circles[k] = MaxiCodeCircle{g.quietZone + kBullseyeCentreX, g.Height() / 2,
                                kRingRadii[k] + (dark ? -g.shrink / 4 : g.shrink / 4), dark};
  }
  return circles;
}

gdi::POINT MaxiCodeModuleCentre(const MaxiCodeGeometry& g, int32_t row, int32_t column) {
  return gdi::POINT{g.quietZone - 1 + kColumnPitch * column + (row % 2 == 1 ? kColumnPitch / 2 : 0),
                    g.quietZone + 2 + kRowPitch * row};
}

// Corners run clockwise from the top. Unshrunk, the width of 88 equals the column pitch and
// neighbours would touch; shrink 8 leaves a gap of 16 between them.
std::array<gdi::POINT, 6> MaxiCodeHexagonShape(const MaxiCodeGeometry& g) {
  const int32_t d = g.shrink;
  return {gdi::POINT{0, -51 + d},     gdi::POINT{44 - d, -27 + d}, gdi::POINT{44 - d, 27 - d},
          gdi::POINT{0, 51 - d},      gdi::POINT{-44 + d, 27 - d}, gdi::POINT{-44 + d, -27 + d}};
}

std::array<gdi::POINT, 6> MaxiCodeHexagon(const MaxiCodeGeometry& g, int32_t row, int32_t column) {
  const gdi::POINT centre = MaxiCodeModuleCentre(g, row, column);
  std::array<gdi::POINT, 6> hexagon = MaxiCodeHexagonShape(g);
  for (gdi::POINT& p : hexagon) p = gdi::POINT{centre.x + p.x, centre.y + p.y};
  return hexagon;
}

}  // namespace matrix::maxicode
