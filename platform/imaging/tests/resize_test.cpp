// Scaling to an exact size: area averaging when shrinking, bilinear when enlarging.
#include <gtest/gtest.h>

#include "platform/imaging/imaging.h"
#include "platform/imaging/tests/picture_fixtures.h"

namespace imaging::testing {
namespace {

// Takes ownership of the handle: the pixels are read at once and the image is closed when the
// scope ends, also when an ASSERT leaves the test early. Do not copy it, since each copy would
// close the same handle.
struct Scaled {
  HIMAGE handle;
  ImagePixels pixels;
  explicit Scaled(HIMAGE h) : handle(h), pixels(PixelsOf(h)) {}
  ~Scaled() { ImgClose(handle); }
};

TEST(Resize, ShrinkingAveragesTheCoveredArea) {
  // 4 x 2 blocks of 2 x 2 pixels with known sums.
  const RgbPicture picture = MakeRgbPicture(4, 2, [](int32_t x, int32_t y) {
    // The left 2 x 2 block holds 0, 40, 40 and 80 and the right one is a flat 200. Green runs
    // against red, so a red average of 40 must come with a green one of 215, and any bleeding
    // between the blocks would show.
    const uint8_t v = uint8_t(x < 2 ? (x + y) * 40 : 200);
    return Rgb{v, uint8_t(255 - v), 10};
  });
  const HIMAGE image = ColourImage(picture);
  Scaled half(ImgResize(image, 2, 1, 0, 0));
  ASSERT_EQ(half.pixels.width, 2);
  ASSERT_EQ(half.pixels.height, 1);
  EXPECT_EQ(ColourAt(half.pixels, 0, 0), (Rgb{40, 215, 10}));  // (0 + 40 + 40 + 80) / 4
  EXPECT_EQ(ColourAt(half.pixels, 1, 0), (Rgb{200, 55, 10}));

  // A third of a pixel: 3 pixels into 2, the middle one shared.
  const HIMAGE three = ColourImage(MakeRgbPicture(3, 1, [](int32_t x, int32_t) { return Rgb{uint8_t(x * 90), 0, 0}; }));
  // Each output pixel covers 3 / 2 = 1.5 source pixels, so the middle one gives half its weight to
  // either side: 45 / 1.5 = 30 and 225 / 1.5 = 150.
  Scaled two(ImgResize(three, 2, 1, 0, 0));
  EXPECT_EQ(ColourAt(two.pixels, 0, 0).red, 30);   // (0 * 1 + 90 * 0.5) / 1.5
  EXPECT_EQ(ColourAt(two.pixels, 1, 0).red, 150);  // (90 * 0.5 + 180 * 1) / 1.5
  ImgClose(three);
  ImgClose(image);
}

TEST(Resize, EnlargingInterpolatesBetweenCentres) {
  const HIMAGE image = ColourImage(MakeRgbPicture(2, 1, [](int32_t x, int32_t) {
    return x == 0 ? Rgb{0, 0, 0} : Rgb{200, 100, 40};
  }));
  // Output x samples the source at (x + 0.5) * 2 / 4 - 0.5, which is -0.25, 0.25, 0.75 and 1.25
  // before clamping. The source has one row, so both output rows must be equal.
  Scaled wide(ImgResize(image, 4, 2, 0, 0));
  // Centres at source 0, 0.25, 0.75 and 1 (clamped at both ends).
  const uint8_t expected[] = {0, 50, 150, 200};
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(ColourAt(wide.pixels, x, y).red, expected[x]) << x << "," << y;
  ImgClose(image);
}

TEST(Resize, SameSizeIsAnExactCopyAndFlatStaysFlat) {
  const RgbPicture picture = Gradient(9, 7);
  const HIMAGE image = ColourImage(picture);
  Scaled same(ImgResize(image, 9, 7, 0, 0));
  for (int32_t y = 0; y < 7; ++y)
    for (int32_t x = 0; x < 9; ++x) ASSERT_EQ(ColourAt(same.pixels, x, y), picture.At(x, y));

  const HIMAGE flat = ColourImage(MakeRgbPicture(17, 13, [](int32_t, int32_t) { return Rgb{77, 140, 201}; }));
  // The sizes shrink both axes, enlarge both, and shrink the width while enlarging the height. A
  // flat colour survives only if the weights of every output pixel add up to one.
  for (auto [w, h] : {std::pair{5, 3}, std::pair{40, 29}, std::pair{3, 40}}) {
    Scaled scaled(ImgResize(flat, w, h, 0, 0));
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) ASSERT_EQ(ColourAt(scaled.pixels, x, y), (Rgb{77, 140, 201})) << w << "x" << h;
  }
  ImgClose(flat);
  ImgClose(image);
}

TEST(Resize, BilevelImagesStayBilevel) {
  // Left half black, right half white; a single black dot at (7, 0).
  const HIMAGE image = BilevelImage(8, 4, [](int32_t x, int32_t y) { return x >= 4 && !(x == 7 && y == 0); });
  // The dot's block, source x 6 to 7 and y 0 to 1, has three white pixels of four, so the dot
  // vanishes.
  Scaled half(ImgResize(image, 4, 2, 0, 0));
  ASSERT_EQ(half.pixels.bitCount, 1);
  const bool expected[2][4] = {{false, false, true, true}, {false, false, true, true}};  // 3/4 white counts white
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(WhiteAt(half.pixels, x, y), expected[y][x]) << x << "," << y;

  Scaled doubled(ImgResize(image, 16, 8, 0, 0));
  ASSERT_EQ(doubled.pixels.bitCount, 1);
  EXPECT_FALSE(WhiteAt(doubled.pixels, 0, 0));
  EXPECT_FALSE(WhiteAt(doubled.pixels, 15, 0));  // the dot, enlarged
  EXPECT_TRUE(WhiteAt(doubled.pixels, 15, 7));
  EXPECT_TRUE(WhiteAt(doubled.pixels, 9, 4));
  ImgClose(image);
}

TEST(Resize, HalvingKeepsOneDotBlackLines) {
  // A one-dot black column and row halve to half-covered pixels, which stay black.
  const HIMAGE image = BilevelImage(8, 8, [](int32_t x, int32_t y) { return x != 3 && y != 6; });
  // Column 3 falls into output column 1 and row 6 into output row 3. Two white pixels of four are
  // therefore not enough for white, while three are.
  Scaled half(ImgResize(image, 4, 4, 0, 0));
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(WhiteAt(half.pixels, x, y), x != 1 && y != 3) << x << "," << y;
  ImgClose(image);
}

TEST(Resize, RefusesBadSizes) {
  const HIMAGE image = ColourImage(Gradient(4, 4));
  // Width, height, the two trailing arguments and the expected status. 32769 x 1 is refused for
  // its side alone, 20000 x 20000 for its 400 million pixels.
  const std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t> cases[] = {
      {0, 4, 0, 0, ImgBadArgument}, {4, -1, 0, 0, ImgBadArgument}, {4, 4, 1, 0, ImgBadArgument},
      {4, 4, 0, 1, ImgBadArgument}, {32769, 1, 0, 0, ImgTooLarge}, {20000, 20000, 0, 0, ImgTooLarge},
  };
  for (auto [w, h, r1, r2, status] : cases) {
    EXPECT_EQ(ImgResize(image, w, h, r1, r2), 0u) << w << "x" << h;
    EXPECT_EQ(ImgGetStatus(), status) << w << "x" << h;
  }
  ImgClose(image);
}

}  // namespace
}  // namespace imaging::testing
