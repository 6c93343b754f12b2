// PNG output of a bitmap: one-bit grey (1 = white, as in our bitmaps) or 8-bit RGB, with
// the resolution in pHYs.
#include <png.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/gdi/objects.h"
#include "platform/gdi/raster.h"

namespace gdi {

using namespace detail;

namespace {

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

// zlib's level 1 compresses a label page 2.5 times faster than its default and leaves it
// about a third larger, which is the better trade for pages written once and read once.
constexpr int kFastCompressionLevel = 1;

// NOX_PNG_COMPRESSION: a zlib level from 0 (stored) to 9 (smallest); anything else is the
// fast default.
int CompressionLevel() {
  const char* setting = std::getenv("NOX_PNG_COMPRESSION");
  if (setting == nullptr || setting[0] < '0' || setting[0] > '9' || setting[1] != 0) return kFastCompressionLevel;
  return setting[0] - '0';
}

// libpng's default handlers print to the host program's standard error. Ours keep the
// cause in errno for the caller's report: the failed write's own errno when there is one.
[[noreturn]] void KeepPngError(png_structp png, png_const_charp /*message*/) {
  int* savedErrno = static_cast<int*>(png_get_error_ptr(png));
  *savedErrno = errno != 0 ? errno : EIO;
  png_longjmp(png, 1);
}

void IgnorePngWarning(png_structp /*png*/, png_const_charp /*message*/) {}

}  // namespace

bool WriteBitmapPng(HBITMAP handle, const std::string& path, int32_t dpiX, int32_t dpiY) {
  if (Find<BitmapObject>(handle) == nullptr || path.empty()) return false;
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  return WriteBitmapPng(handle, file.get(), dpiX, dpiY);
}

bool WriteBitmapPng(HBITMAP handle, std::FILE* file, int32_t dpiX, int32_t dpiY) {
  BitmapObject* b = Find<BitmapObject>(handle);
  if (!b || file == nullptr || dpiX <= 0 || dpiY <= 0) return false;
  int savedErrno = 0;
  errno = 0;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &savedErrno, KeepPngError, IgnorePngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  const bool mono = b->bitsPerPixel == 1;
  std::vector<uint8_t> rgb(mono ? 0 : size_t(b->width) * 3);
  // libpng reports errors by longjmp; nothing below owns resources that need unwinding.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    errno = savedErrno;
    return false;
  }
  png_init_io(png, file);
  png_set_compression_level(png, CompressionLevel());
  png_set_IHDR(png, info, png_uint_32(b->width), png_uint_32(b->height), mono ? 1 : 8,
               mono ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_pHYs(png, info, png_uint_32(std::lround(dpiX / 0.0254)), png_uint_32(std::lround(dpiY / 0.0254)),
               PNG_RESOLUTION_METER);
  png_write_info(png, info);
  for (int32_t y = 0; y < b->height; ++y) {
    if (mono) {
      png_write_row(png, b->Row(y));
      continue;
    }
    for (int32_t x = 0; x < b->width; ++x) {
      uint32_t p = ReadPixel(*b, x, y);
      rgb[size_t(x) * 3] = uint8_t(p >> 16);
      rgb[size_t(x) * 3 + 1] = uint8_t(p >> 8);
      rgb[size_t(x) * 3 + 2] = uint8_t(p);
    }
    png_write_row(png, rgb.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fflush(file) == 0;
}

}  // namespace gdi
