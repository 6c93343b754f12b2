// Writes what must stay of each page beside it, as PAGE.pixels: one line of width,
// height, bit depth, colour type and resolution (pHYs x, y and unit), then the decoded
// rows with the unused bits at the end of each row cleared. Two encoders that keep every
// pixel give identical .pixels files however they compress.
//
//   page_pixels PAGE.png...
//
// Exit status 1 when a page cannot be read (it says which).
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Page {
  png_uint_32 width = 0, height = 0, xPerUnit = 0, yPerUnit = 0;
  int bitDepth = 0, colourType = 0, unit = -1;
  size_t rowBytes = 0;
  std::vector<png_byte> pixels;
};

// Bits a pixel as stored: the depth times the samples of the colour type.
int BitsPerPixel(const Page& page) {
  const int samples[] = {1, 0, 3, 1, 2, 0, 4};
  return page.colourType >= 0 && page.colourType <= 6 ? page.bitDepth * samples[page.colourType] : 0;
}

void ClearUnusedBits(Page* page) {
  const size_t usedBits = size_t(page->width) * size_t(BitsPerPixel(*page));
  const unsigned spare = unsigned(page->rowBytes * 8 - usedBits);
  if (spare == 0 || spare >= 8) return;
  const png_byte keep = png_byte(0xFF << spare);
  for (png_uint_32 y = 0; y < page->height; ++y) page->pixels[(y + 1) * page->rowBytes - 1] &= keep;
}

bool ReadPage(const char* path, Page* page) {
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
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
  page->pixels.resize(page->rowBytes * page->height);
  std::vector<png_bytep> rows(page->height);
  for (png_uint_32 y = 0; y < page->height; ++y) rows[y] = page->pixels.data() + y * page->rowBytes;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  ClearUnusedBits(page);
  return true;
}

bool WritePixels(const Page& page, const std::string& path) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  std::fprintf(out, "%u %u %d %d %u %u %d\n", unsigned(page.width), unsigned(page.height), page.bitDepth,
               page.colourType, unsigned(page.xPerUnit), unsigned(page.yPerUnit), page.unit);
  const bool written = std::fwrite(page.pixels.data(), 1, page.pixels.size(), out) == page.pixels.size();
  return std::fclose(out) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    Page page;
    if (!ReadPage(argv[i], &page) || !WritePixels(page, std::string(argv[i]) + ".pixels")) {
      std::fprintf(stderr, "page_pixels: cannot read %s\n", argv[i]);
      status = 1;
    }
  }
  return status;
}
