// A one-bit bitmap selected into a memory DC, kept across a benchmark's iterations.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"

namespace bench {

class OneBitTarget {
 public:
  OneBitTarget(int32_t width, int32_t height)
      : dc_(gdi::CreateCompatibleDC(0)), bitmap_(gdi::CreateBitmap(width, height, 1, 1, nullptr)) {
    previous_ = gdi::SelectObject(dc_, bitmap_);
  }
  ~OneBitTarget() {
    gdi::SelectObject(dc_, previous_);
    gdi::DeleteObject(bitmap_);
    gdi::DeleteDC(dc_);
  }
  OneBitTarget(const OneBitTarget&) = delete;
  OneBitTarget& operator=(const OneBitTarget&) = delete;

  gdi::HDC Dc() const { return dc_; }

 private:
  gdi::HDC dc_;
  gdi::HBITMAP bitmap_;
  gdi::HGDIOBJ previous_ = 0;
};

}  // namespace bench
