// Set-up of the drawing tests: a label started on a configured file printer, and the
// canvas read back pixel by pixel.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "labelapi/printing/printer.h"
#include "labelapi/state/rotation.h"
#include "testsupport/pipeline_fixture.h"

// Black pixels of a bitmap as a set of rows.
struct Dots {
  int32_t width = 0, height = 0;
  std::vector<uint8_t> black;  // one byte a pixel, 1 black
  bool At(int32_t x, int32_t y) const { return black[size_t(y) * size_t(width) + size_t(x)] != 0; }
  int32_t Count() const {
    int32_t n = 0;
    for (uint8_t b : black) n += b;
    return n;
  }
  // Black pixels inside [left, right) x [top, bottom).
  int32_t CountIn(int32_t left, int32_t top, int32_t right, int32_t bottom) const {
    int32_t n = 0;
    for (int32_t y = top; y < bottom; ++y) {
      for (int32_t x = left; x < right; ++x) n += At(x, y) ? 1 : 0;
    }
    return n;
  }
  // The smallest rectangle holding every black pixel (empty when there is none).
  gdi::RECT Bounds() const {
    gdi::RECT r{width, height, 0, 0};
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        if (!At(x, y)) continue;
        r.left = std::min(r.left, x), r.top = std::min(r.top, y);
        r.right = std::max(r.right, x + 1), r.bottom = std::max(r.bottom, y + 1);
      }
    }
    if (r.right == 0) r = gdi::RECT{};
    return r;
  }
  bool operator==(const Dots& other) const = default;
};

inline Dots ReadDots(gdi::HBITMAP bitmap) {
  Dots dots;
  gdi::BitmapData data;
  if (!gdi::GetBitmapData(bitmap, &data) || data.bitsPerPixel != 1) return dots;
  dots.width = data.width;
  dots.height = data.height;
  dots.black.resize(size_t(data.width) * size_t(data.height));
  for (int32_t y = 0; y < data.height; ++y) {
    const uint8_t* row = data.bits + size_t(y) * size_t(data.stride);
    for (int32_t x = 0; x < data.width; ++x) {
      dots.black[size_t(y) * size_t(data.width) + size_t(x)] = ((row[x / 8] >> (7 - x % 8)) & 1) == 0 ? 1 : 0;
    }
  }
  return dots;
}

class DrawingFixture : public PipelineFixture {
 protected:
  // Label type 1 upright on the 300-dpi preview printer: a canvas of 283 x 956 dots.
  static constexpr int32_t kCanvasWidth = 283;
  static constexpr int32_t kCanvasHeight = 956;

  void SetUp() override {
    PipelineFixture::SetUp();
    nox::SetRotation(0);
  }
  void TearDown() override {
    nox::SetRotation(0);
    PipelineFixture::TearDown();
  }

  static void StartLabel(const char16_t* printer = u"NOX Label Preview", int32_t type = 1, int32_t portrait = 1) {
    ASSERT_EQ(NoxOpenPrinterW(printer, type, portrait), 1) << NoxGetErrorCode();
    ASSERT_EQ(NoxStartLabel(), 1) << NoxGetErrorCode();
  }
  static Dots Canvas() { return ReadDots(ThePrinter().Label().CanvasBitmap()); }
  static void ClearCanvas() {
    const gdi::RECT& r = ThePrinter().Label().CanvasRect();
    gdi::PatBlt(ThePrinter().TargetDC(), 0, 0, r.right, r.bottom, gdi::WHITENESS);
  }
  // The message lines of the log that contain text.
  std::vector<std::string> LinesWith(const std::string& text) const {
    std::vector<std::string> found;
    for (const std::string& line : MessageLines()) {
      if (line.find(text) != std::string::npos) found.push_back(line);
    }
    return found;
  }
};
