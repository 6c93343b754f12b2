// Images from packed device-independent bitmaps, as the canvas is handed over.
#include <gtest/gtest.h>

#include "platform/imaging/imaging.h"
#include "platform/imaging/tests/picture_fixtures.h"

namespace imaging::testing {
namespace {

TEST(PackedDib, BilevelBottomUpRowsArriveTopDown) {
  auto white = [](int32_t x, int32_t y) { return x == y || x == 40; };
  const HIMAGE image = BilevelImage(45, 9, white);
  ASSERT_NE(image, 0u);
  const ImagePixels pixels = PixelsOf(image);
  EXPECT_EQ(pixels.width, 45);
  EXPECT_EQ(pixels.height, 9);
  EXPECT_EQ(pixels.bitCount, 1);
  EXPECT_EQ(pixels.stride % 4, 0);
  for (int32_t y = 0; y < 9; ++y)
    for (int32_t x = 0; x < 45; ++x) ASSERT_EQ(WhiteAt(pixels, x, y), white(x, y)) << x << "," << y;
  ImgClose(image);
}

TEST(PackedDib, CoreHeaderIsRead) {
  // 12-byte header (16-bit width and height), 2 x 1 at 1 bit, three-byte palette entries.
  const Bytes dib = {12, 0, 0, 0, 2, 0, 1, 0, 1, 0, 1, 0, 10, 20, 30, 250, 250, 250, 0x40, 0, 0, 0};
  const HIMAGE image = ImgFromDIB(dib.data(), dib.size());
  ASSERT_NE(image, 0u);
  const ImagePixels pixels = PixelsOf(image);
  EXPECT_FALSE(WhiteAt(pixels, 0, 0));
  EXPECT_TRUE(WhiteAt(pixels, 1, 0));
  ImgClose(image);

  // At 8 bits a core header always brings 256 entries: two are a short block.
  Bytes shortTable = dib;
  shortTable[10] = 8;
  EXPECT_EQ(ImgFromDIB(shortTable.data(), shortTable.size()), 0u);
  EXPECT_EQ(ImgGetStatus(), ImgCorrupt);
}

TEST(PackedDib, RefusesBadBlocks) {
  EXPECT_EQ(ImgFromDIB(nullptr, 40), 0u);
  EXPECT_EQ(ImgGetStatus(), ImgBadArgument);
  const uint8_t one = 40;
  EXPECT_EQ(ImgFromDIB(&one, 0), 0u);
  EXPECT_EQ(ImgGetStatus(), ImgBadArgument);

  BmpLayout layout;
  layout.width = 7;  // 21 bytes a row, padded to 24
  layout.height = 8;
  layout.value = [](int32_t, int32_t) { return 0u; };
  Bytes dib = PackedDib(layout);
  for (size_t keep : {size_t(3), size_t(39), size_t(40), dib.size() - 4}) {
    EXPECT_EQ(ImgFromDIB(dib.data(), keep), 0u) << keep;
    EXPECT_EQ(ImgGetStatus(), ImgCorrupt) << keep;
  }
  // The last row may come without its padding.
  const HIMAGE unpadded = ImgFromDIB(dib.data(), dib.size() - 3);
  EXPECT_NE(unpadded, 0u);
  ImgClose(unpadded);
  Bytes hugeHeader = dib;
  hugeHeader[0] = 0xFF, hugeHeader[1] = 0xFF;  // header size beyond the block
  EXPECT_EQ(ImgFromDIB(hugeHeader.data(), hugeHeader.size()), 0u);
  EXPECT_EQ(ImgGetStatus(), ImgCorrupt);
  Bytes tooManyColours = dib;
  tooManyColours[32] = 0x01, tooManyColours[33] = 0x01;  // 257 palette entries
  EXPECT_EQ(ImgFromDIB(tooManyColours.data(), tooManyColours.size()), 0u);
  EXPECT_EQ(ImgGetStatus(), ImgCorrupt);
}

// A 32-bit bit-field header of 41 to 51 bytes holds only part of its colour masks; a
// block that ends there is refused without reading past it.
TEST(PackedDib, BitFieldMasksCutShortAreRefused) {
  for (uint8_t headerSize = 41; headerSize < 52; ++headerSize) {
    Bytes dib(headerSize, 0);  // exactly the header: any read beyond it is out of the block
    dib[0] = headerSize;
    dib[4] = 1;    // width
    dib[8] = 1;    // height
    dib[12] = 1;   // planes
    dib[14] = 32;  // bit count
    dib[16] = 3;   // bit fields
    // As much of the red, green and blue masks as fits.
    const uint8_t masks[12] = {0x00, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00};
    for (size_t i = 40; i < dib.size(); ++i) dib[i] = masks[i - 40];
    EXPECT_EQ(ImgFromDIB(dib.data(), dib.size()), 0u) << int(headerSize);
    EXPECT_EQ(ImgGetStatus(), ImgCorrupt) << int(headerSize);
  }
}

TEST(PackedDib, BlockStaysTheCallers) {
  BmpLayout layout;
  layout.width = 2;
  layout.height = 1;
  layout.value = [](int32_t, int32_t) { return 0x102030u; };
  Bytes dib = PackedDib(layout);
  const HIMAGE image = ImgFromDIB(dib.data(), dib.size());
  std::fill(dib.begin(), dib.end(), 0xEE);  // the image holds its own copy
  EXPECT_EQ(ColourAt(PixelsOf(image), 1, 0), (Rgb{0x10, 0x20, 0x30}));
  ImgClose(image);
}

}  // namespace
}  // namespace imaging::testing
