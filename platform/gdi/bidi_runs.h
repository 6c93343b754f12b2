// Mixed left-to-right and right-to-left text cut into runs of one direction, in the
// order they are shown, by FriBidi's implementation of the Unicode bidi algorithm.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gdi::detail {

struct LevelRun {
  size_t start = 0, end = 0;  // code point indices of the line, logical order
  uint8_t level = 0;          // odd: right to left
};

// The runs of one line, left to right as shown; the paragraph's direction is that of
// its first strong character (left to right without one).
void VisualRuns(const uint32_t* text, size_t count, std::vector<LevelRun>& out);

}  // namespace gdi::detail
