// A PNG page decoded with libpng as stored: its header, its resolution and its rows,
// packed as the file has them. Header-only, so that scripts/compare-pages.sh can build
// page_pixels with nothing but libpng.
#pragma once

#include <png.h>

#include <cstdio>
#include <vector>

struct DecodedPage {
  png_uint_32 width = 0, height = 0, xPerUnit = 0, yPerUnit = 0;
  int bitDepth = 0, colourType = -1, unit = -1;  // unit -1: no pHYs
  size_t rowBytes = 0;
  std::vector<png_byte> pixels;  // rowBytes a row, top row first

  png_byte* Row(png_uint_32 y) { return pixels.data() + size_t(y) * rowBytes; }
  const png_byte* Row(png_uint_32 y) const { return pixels.data() + size_t(y) * rowBytes; }
  // For one-bit grey pages: whether pixel (x, y) is white (1).
  bool White(png_uint_32 x, png_uint_32 y) const { return (Row(y)[x >> 3] >> (7 - (x & 7))) & 1; }
};

// False for a file that is missing or not a whole, valid PNG (bad CRC, Adler-32 or stream).
inline bool ReadDecodedPage(const char* path, DecodedPage* page) {
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<png_bytep> rows;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  page->width = png_get_image_width(png, info);
  page->height = png_get_image_height(png, info);
  page->bitDepth = png_get_bit_depth(png, info);
  page->colourType = png_get_color_type(png, info);
  if (png_get_pHYs(png, info, &page->xPerUnit, &page->yPerUnit, &page->unit) == 0) page->unit = -1;
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  page->rowBytes = png_get_rowbytes(png, info);
  page->pixels.assign(page->rowBytes * page->height, 0);
  rows.resize(page->height);
  for (png_uint_32 y = 0; y < page->height; ++y) rows[y] = page->Row(y);
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return true;
}
