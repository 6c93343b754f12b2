// What reached a CUPS test device, read back: the pages of a PWG raster stream or a PNG
// as dots, and how two pages differ.
#pragma once

#include <cups/raster.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "testsupport/spool_test_support.h"

namespace cupstest {

// A page as dots: true is black.
struct Dots {
  int32_t width = 0, height = 0;
  std::vector<bool> black;
  bool At(int32_t x, int32_t y) const { return black[size_t(y) * size_t(width) + size_t(x)]; }
  int32_t Count() const { return int32_t(std::count(black.begin(), black.end(), true)); }
};

struct RasterPageRead {
  cups_page_header2_t header{};
  Dots dots;
};

// Every page of the stream; empty when it is none (or broken).
std::vector<RasterPageRead> ReadPwgRaster(const std::string& path);

Dots PngDots(const spooltest::PngPage& png);

// Empty when equal; otherwise how many dots differ and the first of them.
std::string Difference(const Dots& actual, const Dots& expected);

}  // namespace cupstest
