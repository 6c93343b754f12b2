// A one-bit (or colour) bitmap in a memory DC, with pixel access for the tests.
#pragma once

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/gdi.h"

namespace gdi_test {

class Canvas {
 public:
  Canvas(int32_t width, int32_t height, uint32_t bitsPerPixel = 1, gdi::HDC compatibleWith = 0)
      : dc_(gdi::CreateCompatibleDC(compatibleWith)),
        bitmap_(gdi::CreateBitmap(width, height, 1, bitsPerPixel, nullptr)) {
    previous_ = gdi::SelectObject(dc_, bitmap_);
    if (bitsPerPixel != 1) gdi::PatBlt(dc_, 0, 0, width, height, gdi::WHITENESS);
  }
  ~Canvas() {
    gdi::SelectObject(dc_, previous_);
    gdi::DeleteDC(dc_);
    gdi::DeleteObject(bitmap_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  gdi::HDC dc() const { return dc_; }
  gdi::HBITMAP bitmap() const { return bitmap_; }
  gdi::BitmapData data() const {
    gdi::BitmapData d;
    gdi::GetBitmapData(bitmap_, &d);
    return d;
  }
  int32_t width() const { return data().width; }
  int32_t height() const { return data().height; }

  bool Black(int32_t x, int32_t y) const {
    gdi::BitmapData d = data();
    const uint8_t* row = d.bits + size_t(y) * size_t(d.stride);
    if (d.bitsPerPixel == 1) return ((row[x >> 3] >> (7 - (x & 7))) & 1) == 0;
    const uint8_t* p = row + size_t(x) * size_t(d.bitsPerPixel / 8);
    return p[0] + p[1] + p[2] < 3 * 128;
  }
  // The black pixels, as (x, y) pairs.
  std::set<std::pair<int32_t, int32_t>> BlackSet() const {
    std::set<std::pair<int32_t, int32_t>> out;
    for (int32_t y = 0; y < height(); ++y)
      for (int32_t x = 0; x < width(); ++x)
        if (Black(x, y)) out.emplace(x, y);
    return out;
  }
  int64_t BlackCount() const { return int64_t(BlackSet().size()); }
  // Bounding box of the black pixels (right and bottom excluded); empty when none.
  gdi::RECT BlackBounds() const {
    gdi::RECT r{width(), height(), 0, 0};
    for (auto [x, y] : BlackSet()) {
      r.left = std::min(r.left, x);
      r.top = std::min(r.top, y);
      r.right = std::max(r.right, x + 1);
      r.bottom = std::max(r.bottom, y + 1);
    }
    if (r.left >= r.right) return gdi::RECT{};
    return r;
  }
  std::string Art() const {
    std::string s;
    for (int32_t y = 0; y < height(); ++y) {
      for (int32_t x = 0; x < width(); ++x) s += Black(x, y) ? '#' : '.';
      s += '\n';
    }
    return s;
  }
  // Whitens the whole bitmap whatever the DC's mapping.
  void Clear() {
    gdi::SaveDC(dc_);
    gdi::SetMapMode(dc_, gdi::MM_TEXT);
    gdi::SetWindowOrgEx(dc_, 0, 0, nullptr);
    gdi::SetViewportOrgEx(dc_, 0, 0, nullptr);
    gdi::PatBlt(dc_, 0, 0, width(), height(), gdi::WHITENESS);
    gdi::RestoreDC(dc_, -1);
  }

 private:
  gdi::HDC dc_;
  gdi::HBITMAP bitmap_;
  gdi::HGDIOBJ previous_ = 0;
};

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
