// Writes what must stay of each page beside it, as PAGE.pixels: one line of width,
// height, bit depth, colour type and resolution (pHYs x, y and unit), then the decoded
// rows with the unused bits at the end of each row cleared. Two encoders that keep every
// pixel give identical .pixels files however they compress.
//
//   page_pixels PAGE.png...
//
// Exit status 1 when a page cannot be read (it says which).
#include <cstdio>
#include <string>

#include "tools/page_hashes/decoded_page.h"

namespace {

// Bits a pixel as stored: the depth times the samples of the colour type.
int BitsPerPixel(const DecodedPage& page) {
  const int samples[] = {1, 0, 3, 1, 2, 0, 4};
  return page.colourType >= 0 && page.colourType <= 6 ? page.bitDepth * samples[page.colourType] : 0;
}

void ClearUnusedBits(DecodedPage* page) {
  const size_t usedBits = size_t(page->width) * size_t(BitsPerPixel(*page));
  const unsigned spare = unsigned(page->rowBytes * 8 - usedBits);
  if (spare == 0 || spare >= 8) return;
  const png_byte keep = png_byte(0xFF << spare);
  for (png_uint_32 y = 0; y < page->height; ++y) page->Row(y)[page->rowBytes - 1] &= keep;
}

bool WritePixels(const DecodedPage& page, const std::string& path) {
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
    DecodedPage page;
    const bool read = ReadDecodedPage(argv[i], &page);
    if (read) ClearUnusedBits(&page);
    if (!read || !WritePixels(page, std::string(argv[i]) + ".pixels")) {
      std::fprintf(stderr, "page_pixels: cannot read %s\n", argv[i]);
      status = 1;
    }
  }
  return status;
}
