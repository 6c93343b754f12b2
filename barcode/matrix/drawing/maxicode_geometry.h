// MaxiCode's fixed drawing geometry in 0.01 mm: the area with its quiet zone, the
// bullseye circles and the hexagon of each module.
#pragma once

#include <array>
#include <cstdint>

#include "platform/gdi/gdi.h"

namespace matrix::maxicode {

constexpr int32_t kMaxiCodeSymbolWidth = 2550;  // reported as outWidth / outHeight
constexpr int32_t kMaxiCodeSymbolHeight = 2436;

struct MaxiCodeGeometry {
  int32_t quietZone = 50;  // q: at least 50
  int32_t shrink = 8;      // d: at least 8
  int32_t Width() const { return kMaxiCodeSymbolWidth + 2 * quietZone; }
  int32_t Height() const { return kMaxiCodeSymbolHeight + 2 * quietZone; }
};

// q = max(quietZone, 50); d = max(barReduction, 8), and at most 43 so that a hexagon
// stays a hexagon and the bullseye's circles keep their order.
MaxiCodeGeometry MaxiCodeGeometryFor(int32_t quietZone, int32_t barReduction);

struct MaxiCodeCircle {
  int32_t centreX = 0;
  int32_t centreY = 0;
  int32_t radius = 0;
  bool dark = false;
};
// Six concentric circles from the outside in, dark first: three dark rings remain.
std::array<MaxiCodeCircle, 6> MaxiCodeBullseye(const MaxiCodeGeometry& g);

// The centre of the module in row 0 .. 32, column 0 .. 29 (odd rows half a module right).
gdi::POINT MaxiCodeModuleCentre(const MaxiCodeGeometry& g, int32_t row, int32_t column);
// The corners of every module's hexagon relative to its centre.
std::array<gdi::POINT, 6> MaxiCodeHexagonShape(const MaxiCodeGeometry& g);
// The hexagon of the module: its centre plus the shape.
std::array<gdi::POINT, 6> MaxiCodeHexagon(const MaxiCodeGeometry& g, int32_t row, int32_t column);

}  // namespace matrix::maxicode
