/*
 * Turns what a print queue delivered into black-and-white dot grids and compares them. The raster
 * reader and the PNG converter both produce Dots, with true for black and rows stored one after
 * another, so Difference can set a page from either source against the other.
 */
#include "testsupport/cups_device_pages.h"

#include <fcntl.h>
#include <unistd.h>

namespace cupstest {

std::vector<RasterPageRead> ReadPwgRaster(const std::string& path) {
  std::vector<RasterPageRead> pages;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return pages;
  cups_raster_t* raster = cupsRasterOpen(fd, CUPS_RASTER_READ);
  RasterPageRead page;
  while (raster != nullptr && cupsRasterReadHeader2(raster, &page.header)) {
    const cups_page_header2_t& header = page.header;
    page.dots.width = int32_t(header.cupsWidth);
    page.dots.height = int32_t(header.cupsHeight);
    page.dots.black.clear();
    std::vector<unsigned char> row(header.cupsBytesPerLine);
    for (unsigned y = 0; y < header.cupsHeight; ++y) {
      // A short read leaves fewer dots than width times height. The size check after the loops
      // then drops the pages read so far, so a broken stream gives an empty result and not a
      // partial one.
      if (cupsRasterReadPixels(raster, row.data(), header.cupsBytesPerLine) != header.cupsBytesPerLine) break;
      for (unsigned x = 0; x < header.cupsWidth; ++x) {
        // The leftmost dot is the high bit: x = 10 reads row[1] shifted right by 5.
        page.dots.black.push_back((row[x / 8] >> (7 - x % 8)) & 1);  // black_1: 1 is black
      }
    }
    if (page.dots.black.size() != size_t(page.dots.width) * size_t(page.dots.height)) {
      pages.clear();
      break;
    }
    pages.push_back(page);
  }
  if (raster != nullptr) cupsRasterClose(raster);
  close(fd);
  return pages;
}

Dots PngDots(const spooltest::PngPage& png) {
  Dots dots;
  dots.width = int32_t(png.width);
  dots.height = int32_t(png.height);
  // Only pure 0 counts as black; a grey of 1 is already white.
  for (uint8_t grey : png.grey) dots.black.push_back(grey == 0);
  return dots;
}

std::string Difference(const Dots& actual, const Dots& expected) {
  if (actual.width != expected.width || actual.height != expected.height) {
    return "size " + std::to_string(actual.width) + "x" + std::to_string(actual.height) + " instead of " +
           std::to_string(expected.width) + "x" + std::to_string(expected.height);
  }
  int32_t differing = 0;
  std::string first;
  for (int32_t y = 0; y < actual.height; ++y) {
    for (int32_t x = 0; x < actual.width; ++x) {
      if (actual.At(x, y) == expected.At(x, y)) continue;
      if (differing++ == 0) first = " first at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    }
  }
  return differing == 0 ? std::string() : std::to_string(differing) + " dots differ," + first;
}

}  // namespace cupstest
