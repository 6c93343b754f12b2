// Test support: a printed label page read back as the label's canvas, the pieces of it a
// bar code test looks at, and postal bars read off it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

struct PostalBar {
  int top, bottom;  // rows of the bar's middle column, bottom exclusive
};

// The bars met along one row, each measured up and down in its middle column.
inline std::vector<PostalBar> BarsAlongRow(const GreyImage& image, int row) {
  std::vector<PostalBar> bars;
  for (int x = 0; x < image.width;) {
    if (!Black(image, x, row)) {
      ++x;
      continue;
    }
    const int left = x;
    while (x < image.width && Black(image, x, row)) ++x;
    const int mid = (left + x) / 2;
    PostalBar bar{row, row};
    while (bar.top > 0 && Black(image, mid, bar.top - 1)) --bar.top;
    while (bar.bottom < image.height && Black(image, mid, bar.bottom)) ++bar.bottom;
    bars.push_back(bar);
  }
  return bars;
}

// Full ("1") and half ("0") POSTNET bars; the symbol fills rows [margin, margin + height).
inline std::string ReadPostnet(const GreyImage& upright, int margin, int height) {
  std::string read;
  for (const PostalBar& b : BarsAlongRow(upright, margin + height - 3)) read += b.top <= margin + 1 ? '1' : '0';
  return read;
}

// RM4SCC bars: "0" tracker, "1" descender, "2" ascender, "3" full bar.
inline std::string ReadRm4scc(const GreyImage& upright, int margin, int height) {
  std::string read;
  for (const PostalBar& b : BarsAlongRow(upright, margin + height / 2)) {
    const bool ascends = b.top <= margin + 1;
    const bool descends = b.bottom >= margin + height - 1;
    read += char('0' + 2 * ascends + descends);
  }
  return read;
}

}  // namespace testsupport
