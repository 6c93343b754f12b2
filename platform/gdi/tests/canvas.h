// What the graphics tests read off a memory canvas, and the fill rule they compare with.
#pragma once

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/owned.h"

namespace gdi_test {

// The black pixels, as (x, y) pairs.
inline std::set<std::pair<int32_t, int32_t>> BlackSet(const gdi::MemoryCanvas& c) {
  std::set<std::pair<int32_t, int32_t>> out;
  for (int32_t y = 0; y < c.height(); ++y)
    for (int32_t x = 0; x < c.width(); ++x)
      if (c.Black(x, y)) out.emplace(x, y);
  return out;
}
inline int64_t BlackCount(const gdi::MemoryCanvas& c) { return int64_t(BlackSet(c).size()); }
// Bounding box of the black pixels (right and bottom excluded); empty when none.
inline gdi::RECT BlackBounds(const gdi::MemoryCanvas& c) {
  gdi::RECT r{c.width(), c.height(), 0, 0};
  for (auto [x, y] : BlackSet(c)) {
    r.left = std::min(r.left, x);
    r.top = std::min(r.top, y);
    r.right = std::max(r.right, x + 1);
    r.bottom = std::max(r.bottom, y + 1);
  }
  if (r.left >= r.right) return gdi::RECT{};
  return r;
}
// "#" black, "." white, a line per row.
inline std::string Art(const gdi::MemoryCanvas& c) {
  std::string s;
  for (int32_t y = 0; y < c.height(); ++y) {
    for (int32_t x = 0; x < c.width(); ++x) s += c.Black(x, y) ? '#' : '.';
    s += '\n';
  }
  return s;
}

// The fill rule, pixel by pixel: a pixel is inside a polygon (device points) when an odd
// number of edges cross its row's centre at or left of its own centre, compared exactly.
inline bool CentreInside(const std::vector<gdi::POINT>& p, int32_t x, int32_t y) {
  bool odd = false;
  for (size_t i = 0; i < p.size(); ++i) {
    const gdi::POINT& a = p[i];
    const gdi::POINT& c = p[(i + 1) % p.size()];
    if ((a.y <= y) == (c.y <= y)) continue;
    // crossing X <= x + 1/2, times 2 dy: 2 ax dy + (2 y + 1 - 2 ay) dx <= (2 x + 1) dy
    const __int128 dy = int64_t(c.y) - a.y, dx = int64_t(c.x) - a.x;
    const __int128 lhs = 2 * __int128(a.x) * dy + (2 * __int128(y) + 1 - 2 * __int128(a.y)) * dx;
    const __int128 rhs = (2 * __int128(x) + 1) * dy;
    if (dy > 0 ? lhs <= rhs : lhs >= rhs) odd = !odd;
  }
  return odd;
}

// "#" black, "." white rows, for expected pictures.
inline std::string Rows(std::initializer_list<const char*> rows) {
  std::string s;
  for (const char* r : rows) (s += r) += '\n';
  return s;
}

}  // namespace gdi_test
