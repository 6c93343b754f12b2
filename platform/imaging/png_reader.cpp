// PNG through libpng's simplified reader, which handles every bit depth, palette,
// transparency and interlacing and reports errors without a long jump into our code.
#include <png.h>

#include <new>
#include <vector>

#include "platform/imaging/decoders.h"

namespace imaging::detail {
namespace {

constexpr size_t kSignatureSize = 8;
constexpr size_t kIhdrEnd = 33;  // signature, chunk length and type, 13 data bytes, CRC
constexpr uint8_t kColourTypeGrey = 0;
constexpr uint8_t kColourTypePalette = 3;

// One-bit grey or palette pictures without transparency stay two-colour.
bool IsBilevel(const uint8_t* data, size_t size, const png_image& image) {
  if (size < kIhdrEnd || (image.format & PNG_FORMAT_FLAG_ALPHA) != 0) return false;
  const uint8_t bitDepth = data[24];
  const uint8_t colourType = data[25];
  return bitDepth == 1 && (colourType == kColourTypeGrey || colourType == kColourTypePalette);
}

int32_t FinishBilevel(png_image& image, Picture& out) {
  std::vector<uint8_t> grey;
  try {
    grey.resize(size_t(image.width) * image.height);
  } catch (const std::bad_alloc&) {
    return ImgNoMemory;
  }
  image.format = PNG_FORMAT_GRAY;
  if (!png_image_finish_read(&image, nullptr, grey.data(), png_int_32(image.width), nullptr)) return ImgCorrupt;
  for (int32_t y = 0; y < out.height; ++y) {
    const uint8_t* src = grey.data() + size_t(y) * image.width;
    uint8_t* dst = out.Row(y);
    for (int32_t x = 0; x < out.width; ++x)
      if (src[x] >= 128) SetBit(dst, x);
  }
  return ImgOk;
}

int32_t FinishColour(png_image& image, Picture& out) {
  image.format = PNG_FORMAT_BGR;
  const png_color white{255, 255, 255};  // transparent parts show the label's white
  if (!png_image_finish_read(&image, &white, out.rows.data(), png_int_32(out.stride), nullptr)) return ImgCorrupt;
  return ImgOk;
}

}  // namespace

int32_t DecodePng(const uint8_t* data, size_t size, Picture& out) {
  if (size < kSignatureSize || png_sig_cmp(data, 0, kSignatureSize) != 0) return ImgNotAPicture;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) return ImgCorrupt;

  const bool bilevel = IsBilevel(data, size, image);
  int32_t status = CheckDimensions(image.width, image.height);
  if (status == ImgOk) status = AllocatePicture(out, int32_t(image.width), int32_t(image.height), bilevel ? 1 : 24);
  if (status == ImgOk) status = bilevel ? FinishBilevel(image, out) : FinishColour(image, out);
  png_image_free(&image);
  out.format = ImgFormatPng;
  return status;
}

}  // namespace imaging::detail
