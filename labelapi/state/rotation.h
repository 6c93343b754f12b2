// The process-wide rotation: quarter turns (0 to 3, counter-clockwise) that text,
// pictures and bar codes drawn afterwards follow. It outlives labels and printers.
#pragma once

#include <cstdint>

namespace nox {

// r >= 0 sets r AND 3; a negative r only asks. Returns the rotation in force.
int32_t SetRotation(int32_t r);
int32_t GetRotation();

}  // namespace nox
