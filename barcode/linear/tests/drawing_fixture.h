// A one-bit memory bitmap to draw symbols into, and a record filled like the label
// library's front end fills it.
#pragma once

#include <string>

#include "barcode/linear/linear_barcode.h"
#include "platform/gdi/gdi.h"

namespace linear_test {

class MonoCanvas {
 public:
  MonoCanvas(int width, int height) : width_(width), height_(height) {
    dc_ = gdi::CreateCompatibleDC(0);
    bitmap_ = gdi::CreateBitmap(width, height, 1, 1, nullptr);
    previous_ = gdi::SelectObject(dc_, bitmap_);
  }
  ~MonoCanvas() {
    gdi::SelectObject(dc_, previous_);
    gdi::DeleteObject(bitmap_);
    gdi::DeleteDC(dc_);
  }
  MonoCanvas(const MonoCanvas&) = delete;
  MonoCanvas& operator=(const MonoCanvas&) = delete;

  gdi::HDC dc() const { return dc_; }
  gdi::HBITMAP bitmap() const { return bitmap_; }
  int width() const { return width_; }
  int height() const { return height_; }

  bool Black(int x, int y) const {
    gdi::BitmapData data;
    if (!gdi::GetBitmapData(bitmap_, &data) || x < 0 || y < 0 || x >= data.width || y >= data.height) return false;
    const uint8_t* row = data.bits + size_t(y) * size_t(data.stride);
    return ((row[x >> 3] >> (7 - (x & 7))) & 1) == 0;
  }
  int BlackCount() const {
    int n = 0;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) n += Black(x, y);
    return n;
  }

 private:
  int width_, height_;
  gdi::HDC dc_ = 0;
  gdi::HBITMAP bitmap_ = 0;
  gdi::HGDIOBJ previous_ = 0;
};

// The area of a box of dots at a resolution, in 0.01 mm, truncated like the front end.
inline gdi::RECT AreaForDots(int width, int height, int dpi) {
  const double scale = 2540.0 / dpi;
  return gdi::RECT{0, 0, int32_t(width * scale), int32_t(height * scale)};
}

inline gdi::LOGFONTW TextFont(int height) {
  gdi::LOGFONTW font;
  font.lfHeight = height;
  font.lfWeight = gdi::FW_NORMAL;
  const char16_t face[] = u"Arial";
  for (size_t k = 0; k < sizeof(face) / sizeof(face[0]); ++k) font.lfFaceName[k] = face[k];
  return font;
}

// The record as the front end builds it for one symbology.
inline linear::LinearParams FrontEndParams(int32_t type, const std::u16string& text, bool showText, int32_t ratio = 0) {
  linear::LinearParams p{};
  linear::InitLinearParams(&p);
  p.type = type;
  const bool retailOrPostal = type == linear::kEan13 || type == linear::kUpcA || type == linear::kUpcE ||
                              type == linear::kPostnet || type == linear::kRm4scc;
  p.checkDigit = p.checkInText = retailOrPostal ? 1 : 0;
  p.sizePercent = retailOrPostal ? 1 : 0;
  const bool ratioApplies = type == linear::kCode39 || type == linear::kInterleaved2of5 ||
                            type == linear::kCode128 || type == linear::kCodabar;
  p.ratio = ratioApplies ? ratio : 0;
  p.showText = showText ? 1 : 0;
  p.flags = showText ? linear::kFlagOutsideMarks : 0;
  size_t k = 0;
  for (; k < text.size() && k + 1 < size_t(linear::kTextCapacity); ++k) p.text[k] = text[k];
  p.text[k] = 0;
  return p;
}

}  // namespace linear_test
