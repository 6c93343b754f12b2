// Test support: a printed label page read back as the label's canvas, and the pieces of
// it a bar code test looks at.
#pragma once

#include <cstdint>

#include "labelapi/printing/printer.h"
#include "testsupport/barcode_decode.h"
#include "testsupport/pipeline_fixture.h"

namespace testsupport {

// The canvas as it is printed: the page holds it at the label's offsets, turned by
// three quarter turns (clockwise one) when it lies crosswise.
inline GreyImage CanvasFromPage(const Picture& page, const CNoxLabel& label) {
  const gdi::RECT& canvas = label.CanvasRect();
  const bool upright = label.IsUpright();
  const int32_t width = upright ? canvas.right : canvas.bottom;
  const int32_t height = upright ? canvas.bottom : canvas.right;
  GreyImage image;
  image.width = width;
  image.height = height;
  image.pixels.assign(size_t(width) * size_t(height), 255);
  const int32_t x0 = label.Record().xOffset, y0 = label.Record().yOffset;
  for (int32_t y = 0; y < height && y0 + y < page.height; ++y) {
    for (int32_t x = 0; x < width && x0 + x < page.width; ++x) {
      image.pixels[size_t(y) * size_t(width) + size_t(x)] = page.Black(x0 + x, y0 + y) ? 0 : 255;
    }
  }
  return upright ? image : RotateClockwise(image, 3);
}

inline GreyImage CropWithMargin(const GreyImage& image, const gdi::RECT& box, int margin) {
  GreyImage out;
  out.width = box.right - box.left + 2 * margin;
  out.height = box.bottom - box.top + 2 * margin;
  out.pixels.assign(size_t(out.width) * size_t(out.height), 255);
  for (int32_t y = box.top; y < box.bottom; ++y) {
    for (int32_t x = box.left; x < box.right; ++x) {
      out.pixels[size_t(y - box.top + margin) * size_t(out.width) + size_t(x - box.left + margin)] =
          image.pixels[size_t(y) * size_t(image.width) + size_t(x)];
    }
  }
  return out;
}

inline int32_t BlackCount(const GreyImage& image) {
  int32_t count = 0;
  for (uint8_t p : image.pixels) count += p == 0 ? 1 : 0;
  return count;
}

inline bool Black(const GreyImage& image, int x, int y) {
  return image.pixels[size_t(y) * size_t(image.width) + size_t(x)] == 0;
}

}  // namespace testsupport
