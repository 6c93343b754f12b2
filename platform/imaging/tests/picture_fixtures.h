// Small pictures made in code for the imaging tests: PNG chunks written by hand (so that
// damaged ones are easy to make), JPEG through libjpeg, BMP byte by byte.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/imaging/imaging.h"

namespace imaging::testing {

using Bytes = std::vector<uint8_t>;

struct Rgb {
  uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const Rgb&) const = default;
};

// A colour picture, top row first.
struct RgbPicture {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<Rgb> pixels;
  Rgb At(int32_t x, int32_t y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};
RgbPicture MakeRgbPicture(int32_t width, int32_t height, const std::function<Rgb(int32_t, int32_t)>& colour);
// Distinct colours everywhere, so that a turn or a mirror cannot go unnoticed.
RgbPicture Gradient(int32_t width, int32_t height);

// PNG: chunks with their CRC; raw rows are filtered with filter type 0.
Bytes PngChunk(const char type[4], const Bytes& data);
Bytes PngIhdr(uint32_t width, uint32_t height, uint8_t bitDepth, uint8_t colourType);
Bytes PngFile(const Bytes& ihdr, const std::vector<Bytes>& extraChunks, const std::vector<Bytes>& rawRows);
Bytes RgbPng(const RgbPicture& picture);
Bytes RgbaPng(const RgbPicture& picture, uint8_t alpha);
// A one-bit grey PNG; white(x, y) gives each pixel.
Bytes BilevelPng(int32_t width, int32_t height, const std::function<bool(int32_t, int32_t)>& white);

enum class JpegKind { Colour, Grey, Progressive, Cmyk };
Bytes Jpeg(const RgbPicture& picture, int quality, JpegKind kind);

struct BmpLayout {
  int32_t width = 0;
  int32_t height = 0;  // negative: top-down rows
  uint16_t bitCount = 24;
  uint32_t compression = 0;
  // With compression 3 (bit fields): the red, green and blue masks after the header.
  std::array<uint32_t, 3> masks{0x00FF0000, 0x0000FF00, 0x000000FF};
  std::vector<Rgb> palette;
  // Palette index for 1 to 8 bits, 0xRRGGBB otherwise.
  std::function<uint32_t(int32_t, int32_t)> value;
  int32_t pelsPerMeter = 0;
};
Bytes BmpFile(const BmpLayout& layout);
Bytes PackedDib(const BmpLayout& layout);  // the same without the 14-byte file header

std::string TempPath(const std::string& name);  // in $TMPDIR
std::string WriteTemp(const std::string& name, const Bytes& bytes);

// Images made through ImgFromDIB; the caller closes them.
HIMAGE ColourImage(const RgbPicture& picture);
HIMAGE BilevelImage(int32_t width, int32_t height, const std::function<bool(int32_t, int32_t)>& white);

// Pixels of an image, read through the public interface.
ImagePixels PixelsOf(HIMAGE image);
Rgb ColourAt(const ImagePixels& pixels, int32_t x, int32_t y);  // 24-bit images
bool WhiteAt(const ImagePixels& pixels, int32_t x, int32_t y);  // 1-bit images

}  // namespace imaging::testing
