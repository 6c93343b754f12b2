// Counting the black pixels of a canvas, and a record filled like the label library's
// front end fills it.
#pragma once

#include <string>

#include "barcode/linear/linear_barcode.h"
#include "platform/gdi/owned.h"

namespace linear_test {

// Black pixels of the whole canvas.
inline int BlackCount(const gdi::MemoryCanvas& canvas) {
  int n = 0;
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x) n += canvas.Black(x, y);
  return n;
}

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
