// Lines and rectangular frames drawn in black straight onto the canvas; they ignore
// the rotation.
#pragma once

#include <cstdint>

namespace nox {

// A solid black line of the given thickness (0 gives one dot) from (x1, y1) to
// (x2, y2), the end point itself left out. -1 without a drawing target.
[[nodiscard]] bool DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t thickness);

// A frame of `thickness` (1 to 8) concentric one-dot outlines inside the rectangle
// (x, y, x + width, y + height): the outermost runs along columns x + 1 and
// x + width - 2 and rows y + 1 and y + height - 2. -5 for a thickness outside 1 to 8
// or above the width or height; -1 without a drawing target.
[[nodiscard]] bool DrawRectangle(int32_t x, int32_t y, int32_t width, int32_t height, int32_t thickness);

}  // namespace nox
