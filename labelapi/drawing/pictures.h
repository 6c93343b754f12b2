// Pictures from image files, turned by the rotation, scaled into a box of the canvas,
// reduced to two colours unless they have them already, and painted there.
#pragma once

#include <cstdint>

namespace nox {

// The picture's box is (left, top, right, bottom): right and bottom both 0 give the
// natural size, one of them 0 keeps the aspect from the other side, neither 0
// stretches. fileName is in the ANSI code page. Sets -15 for a file that is not a
// picture, -16 for a damaged one, any other imaging failure and a box under 10 dots
// a side (the imaging failures are reported as "ImageMan error %d"); -1 without a
// drawing target. Returns true when no error code is set.
[[nodiscard]] bool DrawPicture(int32_t left, int32_t top, int32_t right, int32_t bottom, const char* fileName);

}  // namespace nox
