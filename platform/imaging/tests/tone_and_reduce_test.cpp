// The picture tone curve and the reduction to two colours.
#include <gtest/gtest.h>

#include "platform/imaging/imaging.h"
#include "platform/imaging/tests/picture_fixtures.h"

namespace imaging::testing {
namespace {

// The caller owns the returned image and must close it; the same holds for Grey.
HIMAGE Flat(int32_t w, int32_t h, Rgb colour) {
  return ColourImage(MakeRgbPicture(w, h, [colour](int32_t, int32_t) { return colour; }));
}

HIMAGE Grey(int32_t w, int32_t h, uint8_t level) { return Flat(w, h, Rgb{level, level, level}); }

TEST(Tone, FollowsTheDocumentedCurve) {
  struct Case {
    int32_t tone;
    uint8_t in, out;
  };
  // Tone 22 gives a gain of 1.16 and a lift of 16, so 100 becomes -28 * 1.16 + 144 = 111.52,
  // rounded to 112, and 0 becomes -4.48, clamped to 0. Tone 50 gives 0.6 and -40, so 255 becomes
  // 127 * 0.6 + 88 = 164.2, or 164.
  const Case cases[] = {
      {30, 0, 0},   {30, 77, 77},   {30, 255, 255},                  // neutral
      {22, 0, 0},   {22, 100, 112}, {22, 128, 144}, {22, 255, 255},  // lighter, steeper
      {10, 60, 73}, {10, 128, 168},                                  // the lightest
      {50, 0, 11},  {50, 128, 88},  {50, 255, 164},                  // darker, flatter
  };
  for (const Case& c : cases) {
    const HIMAGE image = Flat(3, 2, Rgb{c.in, c.in, uint8_t(255 - c.in)});
    ASSERT_EQ(ImgAdjustTone(image, c.tone), ImgOk);
    // The last pixel of the last row is read, so a loop that stops short would be noticed.
    const Rgb got = ColourAt(PixelsOf(image), 2, 1);
    EXPECT_EQ(got.red, c.out) << "tone " << c.tone << " on " << int(c.in);
    EXPECT_EQ(got.green, c.out);
    ImgClose(image);
  }
}

TEST(Tone, RefusesTonesOutOfRangeAndLeavesBilevelImagesAlone) {
  const HIMAGE image = Grey(2, 2, 100);
  // 9 and 51 lie just outside the accepted range of 10 to 50. The range is checked before any
  // pixel is written, so the level must still be 100 after each refusal.
  for (int32_t tone : {9, 51, -22, 0}) {
    EXPECT_EQ(ImgAdjustTone(image, tone), ImgBadArgument) << tone;
    EXPECT_EQ(ColourAt(PixelsOf(image), 0, 0).red, 100);
  }
  ImgClose(image);

  const HIMAGE bilevel = BilevelImage(9, 2, [](int32_t x, int32_t) { return x % 2 == 0; });
  // Tone 10 would change a colour image strongly; for a 1-bit image the call reports ImgOk and
  // touches nothing.
  EXPECT_EQ(ImgAdjustTone(bilevel, 10), ImgOk);
  const ImagePixels pixels = PixelsOf(bilevel);
  for (int32_t x = 0; x < 9; ++x) EXPECT_EQ(WhiteAt(pixels, x, 1), x % 2 == 0);
  ImgClose(bilevel);
}

// Counts in 64 bits and needs at least one pixel, since the pixel count is the divisor.
double WhiteShare(const ImagePixels& pixels) {
  int64_t white = 0;
  for (int32_t y = 0; y < pixels.height; ++y)
    for (int32_t x = 0; x < pixels.width; ++x) white += WhiteAt(pixels, x, y);
  return double(white) / (int64_t(pixels.width) * pixels.height);
}

TEST(Reduce, ErrorDiffusionKeepsTheGreyLevel) {
  for (uint8_t level : {0, 30, 64, 128, 200, 250, 255}) {
    const HIMAGE image = Grey(64, 64, level);
    const HIMAGE reduced = ImgReduceColors(image, 2, ImgReduceErrorDiffusion);
    ASSERT_NE(reduced, 0u);
    const ImagePixels pixels = PixelsOf(reduced);
    ASSERT_EQ(pixels.bitCount, 1);
    // Of 4096 pixels, the tolerance allows about 40 to be off: level 128 should give about 2056
    // white ones.
    EXPECT_NEAR(WhiteShare(pixels), level / 255.0, 0.01) << int(level);
    ImgClose(reduced);
    ImgClose(image);
  }
}

TEST(Reduce, ErrorGoesRightAndDown) {
  // 100 prints black and leaves 100: 7/16 of it lifts the right neighbour to 144.
  const HIMAGE row = Grey(2, 1, 100);
  const HIMAGE reducedRow = ImgReduceColors(row, 2, ImgReduceErrorDiffusion);
  EXPECT_FALSE(WhiteAt(PixelsOf(reducedRow), 0, 0));
  // A level of 100 on its own prints black, as the first pixel shows, so white here proves that
  // the error arrived.
  EXPECT_TRUE(WhiteAt(PixelsOf(reducedRow), 1, 0));
  // 5/16 of it lifts the pixel below to 131.
  const HIMAGE column = Grey(1, 2, 100);
  const HIMAGE reducedColumn = ImgReduceColors(column, 2, ImgReduceErrorDiffusion);
  EXPECT_FALSE(WhiteAt(PixelsOf(reducedColumn), 0, 0));
  EXPECT_TRUE(WhiteAt(PixelsOf(reducedColumn), 0, 1));
  for (HIMAGE h : {row, reducedRow, column, reducedColumn}) ImgClose(h);
}

TEST(Reduce, ThresholdUsesTheGreyValue) {
  // 127 and 128 fix the cut between black and white. Pure green must turn white although a plain
  // average of its channels is only 85, so the channels have to be weighted.
  const std::pair<Rgb, bool> cases[] = {
      {{127, 127, 127}, false}, {{128, 128, 128}, true}, {{255, 0, 0}, false},
      {{0, 255, 0}, true},      {{0, 0, 255}, false},    {{255, 255, 0}, true},
  };
  for (auto [colour, white] : cases) {
    const HIMAGE image = Flat(3, 3, colour);
    const HIMAGE reduced = ImgReduceColors(image, 2, ImgReduceThreshold);
    EXPECT_EQ(WhiteShare(PixelsOf(reduced)), white ? 1.0 : 0.0) << int(colour.red) << "," << int(colour.green);
    ImgClose(reduced);
    ImgClose(image);
  }
}

TEST(Reduce, BilevelImagesAreCopiedAndBadArgumentsRefused) {
  // A checkerboard in which every neighbour differs, so a copy shifted by one pixel fails. At 11
  // pixels the second byte of a row is only partly used.
  auto pattern = [](int32_t x, int32_t y) { return (x ^ y) & 1; };
  const HIMAGE image = BilevelImage(11, 5, pattern);
  const HIMAGE copy = ImgReduceColors(image, 2, ImgReduceErrorDiffusion);
  const ImagePixels pixels = PixelsOf(copy);
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 11; ++x) EXPECT_EQ(WhiteAt(pixels, x, y), bool(pattern(x, y)));
  EXPECT_EQ(ImgReduceColors(image, 3, 2), 0u);
  EXPECT_EQ(ImgGetStatus(), ImgBadArgument);
  // The colour count of 2 is the accepted one, so this refusal is due to method 1.
  EXPECT_EQ(ImgReduceColors(image, 2, 1), 0u);
  EXPECT_EQ(ImgGetStatus(), ImgBadArgument);
  ImgClose(copy);
  ImgClose(image);
}

}  // namespace
}  // namespace imaging::testing
