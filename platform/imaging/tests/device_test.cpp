// Images and the graphics layer: bitmaps, painting into a device context, the clipboard.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/clipboard/clipboard.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/owned.h"
#include "platform/imaging/imaging.h"
#include "platform/imaging/tests/picture_fixtures.h"

namespace imaging::testing {
namespace {

// Black where x and y leave the same remainder by 4, as at (0, 0) and (5, 1), where 15 + 5 = 20.
// The diagonals make a shift by one pixel or a mirrored row show up.
bool Pattern(int32_t x, int32_t y) { return (x * 3 + y * 5) % 4 != 0; }

// Reads the top row first and the highest bit as the leftmost pixel: x = 10 is byte 1, shifted
// right by 5.
bool BitmapWhiteAt(const gdi::BitmapData& data, int32_t x, int32_t y) {
  return (data.bits[size_t(y) * size_t(data.stride) + size_t(x / 8)] >> (7 - x % 8)) & 1;
}

// A width of 37 is no multiple of 8 or 32, so both a partly used last byte and row padding are
// exercised.
TEST(DeviceBitmaps, BilevelImageBecomesTheSameOneBitBitmap) {
  const HIMAGE image = BilevelImage(37, 11, Pattern);
  const gdi::HDC dc = gdi::CreateCompatibleDC(0);
  const gdi::HBITMAP bitmap = ImgGetDDB(image, dc);
  ASSERT_NE(bitmap, 0u);
  EXPECT_EQ(ImgGetStatus(), ImgOk);
  gdi::BitmapData data;
  ASSERT_TRUE(gdi::GetBitmapData(bitmap, &data));
  EXPECT_EQ(data.width, 37);
  EXPECT_EQ(data.height, 11);
  EXPECT_EQ(data.bitsPerPixel, 1);
  for (int32_t y = 0; y < 11; ++y)
    for (int32_t x = 0; x < 37; ++x) ASSERT_EQ(BitmapWhiteAt(data, x, y), Pattern(x, y)) << x << "," << y;
  gdi::DeleteObject(bitmap);
  gdi::DeleteDC(dc);
  ImgClose(image);
}

TEST(DeviceBitmaps, CanvasRoundTripsThroughAPackedBitmapAndATurn) {
  // The library's turn of a bitmap: packed bitmap, image, quarter turn, bitmap.
  gdi::MemoryCanvas canvas(20, 9);
  gdi::PatBlt(canvas.dc(), 19, 0, 1, 1, gdi::BLACKNESS);  // top-right corner
  size_t size = 0;
  const auto dib = gdi::BitmapToPackedDib(canvas.bitmap(), &size);
  ASSERT_NE(dib, nullptr);
  const HIMAGE image = ImgFromDIB(dib.get(), size);
  ASSERT_NE(image, 0u);
  const HIMAGE turned = ImgRotate(image, 9000, 0);
  const gdi::HBITMAP result = ImgGetDDB(turned, canvas.dc());
  gdi::BitmapData data;
  ASSERT_TRUE(gdi::GetBitmapData(result, &data));
  EXPECT_EQ(data.width, 9);
  EXPECT_EQ(data.height, 20);
  // A counter-clockwise turn fills output (X, Y) from source (19 - Y, X), so the black dot at (19,
  // 0) must land on (0, 0) and nowhere else.
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 0; x < 9; ++x) ASSERT_EQ(BitmapWhiteAt(data, x, y), !(x == 0 && y == 0)) << x << "," << y;
  gdi::DeleteObject(result);
  ImgClose(turned);
  ImgClose(image);
}

TEST(DeviceBitmaps, ColourImageBecomesAColourBitmap) {
  const HIMAGE image = ColourImage(Gradient(3, 2));
  // Here 0 is accepted as the device context, and the bitmap still gets 24 bits per pixel.
  const gdi::HBITMAP bitmap = ImgGetDDB(image, 0);
  ASSERT_NE(bitmap, 0u);
  gdi::BITMAP description;
  ASSERT_NE(gdi::GetObjectW(bitmap, sizeof description, &description), 0);
  EXPECT_EQ(description.bmBitsPixel, 24);
  EXPECT_EQ(description.bmWidth, 3);
  gdi::DeleteObject(bitmap);
  ImgClose(image);
}

TEST(DeviceBitmaps, RefusesBadHandlesAndContexts) {
  // The bad handle decides the status, since a context of 0 is accepted in the colour test above.
  EXPECT_EQ(ImgGetDDB(0, 0), 0u);
  EXPECT_EQ(ImgGetStatus(), ImgBadHandle);
  const HIMAGE image = BilevelImage(4, 4, Pattern);
  // A live handle of the wrong kind: it is not 0, so only a check of the object's type can refuse
  // it.
  const gdi::HBITMAP notADc = gdi::CreateBitmap(2, 2, 1, 1, nullptr);
  EXPECT_EQ(ImgGetDDB(image, notADc), 0u);
  EXPECT_EQ(ImgGetStatus(), ImgBadArgument);
  gdi::DeleteObject(notADc);
  ImgClose(image);
}

TEST(Paint, BilevelImageFillsItsRectangleOnly) {
  gdi::MemoryCanvas canvas(60, 40);
  const HIMAGE image = BilevelImage(20, 10, Pattern);
  // The box is 20 by 10, the size of the image, so each pixel is painted one to one. Its right and
  // bottom edges lie outside it, which is why the test below uses x < 30 and y < 15.
  const gdi::RECT box{10, 5, 30, 15};
  ASSERT_EQ(ImgPaint(image, canvas.dc(), &box, 0), ImgOk);
  for (int32_t y = 0; y < 40; ++y) {
    for (int32_t x = 0; x < 60; ++x) {
      const bool inside = x >= 10 && x < 30 && y >= 5 && y < 15;
      ASSERT_EQ(!canvas.Black(x, y), inside ? Pattern(x - 10, y - 5) : true) << x << "," << y;
    }
  }
  ImgClose(image);
}

TEST(Paint, RectangleOverTheEdgeIsClipped) {
  gdi::MemoryCanvas canvas(10, 10);
  const HIMAGE image = BilevelImage(20, 10, [](int32_t, int32_t) { return false; });
  // Again the image's own size, 20 by 10, but only columns 0 to 9 and rows 0 to 4 fall on the
  // canvas. The image is solid black, so rows from 5 down must stay white.
  const gdi::RECT box{-5, -5, 15, 5};
  EXPECT_EQ(ImgPaint(image, canvas.dc(), &box, 0), ImgOk);
  for (int32_t y = 0; y < 10; ++y)
    for (int32_t x = 0; x < 10; ++x) ASSERT_EQ(!canvas.Black(x, y), y >= 5) << x << "," << y;
  ImgClose(image);
}

TEST(Paint, RefusesBadArguments) {
  gdi::MemoryCanvas canvas(10, 10);
  const HIMAGE image = BilevelImage(4, 4, Pattern);
  const gdi::RECT box{0, 0, 4, 4};
  const gdi::RECT empty{5, 5, 5, 9};
  const gdi::RECT inverted{5, 5, 1, 9};
  // Each call spoils one argument and keeps the others valid, so the status can be traced to that
  // argument.
  EXPECT_EQ(ImgPaint(image, canvas.dc(), nullptr, 0), ImgBadArgument);
  EXPECT_EQ(ImgPaint(image, canvas.dc(), &empty, 0), ImgBadArgument);
  EXPECT_EQ(ImgPaint(image, canvas.dc(), &inverted, 0), ImgBadArgument);
  EXPECT_EQ(ImgPaint(image, canvas.dc(), &box, 1), ImgBadArgument);
  // Painting needs a real context, unlike ImgGetDDB, which takes 0.
  EXPECT_EQ(ImgPaint(image, 0, &box, 0), ImgBadArgument);
  EXPECT_EQ(ImgPaint(0, canvas.dc(), &box, 0), ImgBadHandle);
  // The refused calls must not have painted anything before they returned.
  for (int32_t y = 0; y < 10; ++y)
    for (int32_t x = 0; x < 10; ++x) ASSERT_TRUE(!canvas.Black(x, y));
  ImgClose(image);
}

TEST(Paint, DitheredPhotographLandsOnTheCanvas) {
  // The picture road: load, scale, tone, two colours, paint.
  const RgbPicture photo = MakeRgbPicture(64, 48, [](int32_t x, int32_t y) {
    // The factors keep the channels within a byte: 63 * 4 = 252 and 47 * 5 = 235, so neither ramp
    // wraps around.
    return Rgb{uint8_t(x * 4), uint8_t(y * 5), uint8_t(128)};
  });
  const HIMAGE loaded = ImgLoadFile(WriteTemp("photo.jpg", Jpeg(photo, 90, JpegKind::Colour)).c_str(), 0);
  ASSERT_NE(loaded, 0u);
  const HIMAGE scaled = ImgResize(loaded, 32, 24, 0, 0);
  // This returns a status and no new handle, so the same handle goes on to the reduction.
  ASSERT_EQ(ImgAdjustTone(scaled, 22), ImgOk);
  const HIMAGE twoColours = ImgReduceColors(scaled, 2, 2);
  gdi::MemoryCanvas canvas(40, 30);
  // 32 by 24, the size of the scaled image, so the canvas can be compared pixel by pixel at an
  // offset of (4, 3).
  const gdi::RECT box{4, 3, 36, 27};
  ASSERT_EQ(ImgPaint(twoColours, canvas.dc(), &box, 0), ImgOk);
  const ImagePixels pixels = PixelsOf(twoColours);
  int32_t black = 0;
  for (int32_t y = 0; y < 24; ++y) {
    for (int32_t x = 0; x < 32; ++x) {
      // Compared with the reduced image itself, not with fixed values, because the exact dots
      // depend on the JPEG decoding and the steps after it.
      ASSERT_EQ(!canvas.Black(x + 4, y + 3), WhiteAt(pixels, x, y));
      black += !WhiteAt(pixels, x, y);
    }
  }
  // Of 768 pixels, more than 76 and fewer than 691 must be black.
  EXPECT_GT(black, 32 * 24 / 10);  // a mid-tone picture: neither blank nor solid
  EXPECT_LT(black, 32 * 24 * 9 / 10);
  for (HIMAGE h : {loaded, scaled, twoColours}) ImgClose(h);
}

// Reads a PNG's size, its pHYs resolution and its pixels as grey.
struct DecodedPng {
  uint32_t width = 0, height = 0, pelsPerMeter = 0;
  std::vector<uint8_t> grey;
};
// libpng's simplified reader does not report the resolution, so the chunk is searched for by its
// type in the raw bytes before the pixels are decoded. Failures show in the result: the sizes stay
// 0 if the header cannot be read, and grey is empty if the pixels cannot.
DecodedPng DecodePngFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  DecodedPng out;
  // Starts after the 8-byte signature. The bound keeps the four bytes after the chunk type inside
  // the file.
  for (size_t i = 8; i + 16 < bytes.size(); ++i) {
    if (std::memcmp(bytes.data() + i, "pHYs", 4) == 0) {
      // The horizontal density comes first in the chunk, highest byte first: 00 00 2E 23 is 11811.
      // The vertical one is not read.
      out.pelsPerMeter =
          uint32_t(bytes[i + 4]) << 24 | uint32_t(bytes[i + 5]) << 16 | uint32_t(bytes[i + 6]) << 8 | bytes[i + 7];
      break;
    }
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return out;
  image.format = PNG_FORMAT_GRAY;
  out.width = image.width;
  out.height = image.height;
  out.grey.resize(size_t(image.width) * image.height);
  // A row stride of 0 asks libpng for rows without gaps, which for grey means width bytes each, as
  // the buffer was sized.
  if (!png_image_finish_read(&image, nullptr, out.grey.data(), 0, nullptr)) out.grey.clear();
  return out;
}

TEST(Clipboard, ImageArrivesAsAPngWithItsResolution) {
  // The test runner redirects the clipboard; run by hand, stay off the desktop.
  ::setenv("NOX_CLIPBOARD_FILE", TempPath("clipboard.png").c_str(), 0);
  BmpLayout layout;
  layout.width = 12;
  layout.height = 5;
  layout.bitCount = 1;
  // Index 0 is black and 1 is white, so a true Pattern value becomes a white pixel.
  layout.palette = {Rgb{0, 0, 0}, Rgb{255, 255, 255}};
  layout.pelsPerMeter = 11811;  // 300 dots per inch
  layout.value = [](int32_t x, int32_t y) { return uint32_t(Pattern(x, y)); };
  const Bytes dib = PackedDib(layout);
  const HIMAGE image = ImgFromDIB(dib.data(), dib.size());
  ASSERT_EQ(ImgToClipboard(image), ImgOk);
  // The path is asked for again because the setenv above does not replace a value that is already
  // set; the file may be elsewhere than TempPath.
  const DecodedPng png = DecodePngFile(clipboard::ClipboardFilePath());
  ASSERT_EQ(png.width, 12u);
  ASSERT_EQ(png.height, 5u);
  EXPECT_NEAR(double(png.pelsPerMeter), 11811, 2);
  // Must hold before the loop indexes the pixels: a failed decode leaves grey empty.
  ASSERT_EQ(png.grey.size(), 60u);
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 12; ++x) EXPECT_EQ(png.grey[size_t(y * 12 + x)] > 127, Pattern(x, y)) << x << "," << y;
  ImgClose(image);
  // The handle was closed on the line before, so it must now be refused like an unknown one.
  EXPECT_EQ(ImgToClipboard(image), ImgBadHandle);
}

}  // namespace
}  // namespace imaging::testing
