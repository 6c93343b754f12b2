// Quarter turns, counter-clockwise, for both image forms and awkward sizes.
#include <gtest/gtest.h>

#include "platform/imaging/imaging.h"
#include "platform/imaging/tests/picture_fixtures.h"

namespace imaging::testing {
namespace {

// Where output pixel (x, y) of a turned w x h picture comes from.
void SourceOf(int32_t quarterTurns, int32_t w, int32_t h, int32_t x, int32_t y, int32_t& sx, int32_t& sy) {
  // The mapping runs from output back to source, so a loop over the output checks each of its
  // pixels once. After one turn the output is h wide and w high, and its (0, 0) comes from (w - 1,
  // 0), the top-right corner; after three turns it comes from (0, h - 1), the bottom-left one.
  switch (quarterTurns) {
    case 1:
      sx = w - 1 - y, sy = x;
      break;
    case 2:
      sx = w - 1 - x, sy = h - 1 - y;
      break;
    case 3:
      sx = y, sy = h - 1 - x;
      break;
    default:
      sx = x, sy = y;
      break;
  }
}

// The pattern repeats every 7 pixels along a row, out of step with the 8 pixels of a byte, and
// column 0 is all white.
bool Pattern(int32_t x, int32_t y) { return ((x * 5 + y * 3) % 7) < 3 || x == 0; }

// The angle is in hundredths of a degree; quarterTurns is the equivalent count from 0 to 3 that
// SourceOf expects.
struct Turn {
  int32_t angle;
  int32_t quarterTurns;
};
// Angles wrap at 36000: -9000 equals three quarters forward, and 45000 is a full turn plus one
// quarter.
const Turn kTurns[] = {{0, 0}, {9000, 1}, {18000, 2}, {27000, 3}, {36000, 0}, {-9000, 3}, {45000, 1}};
// At one bit per pixel, widths such as 9, 13 and 33 end in a partly used byte, while 8 and 64 fill
// theirs.
const std::pair<int32_t, int32_t> kSizes[] = {{1, 1}, {8, 8}, {13, 21}, {64, 3}, {9, 17}, {33, 40}};

TEST(Rotate, BilevelImagesMatchTheirTurnedPixels) {
  for (auto [w, h] : kSizes) {
    const HIMAGE image = BilevelImage(w, h, Pattern);
    for (const Turn& turn : kTurns) {
      const HIMAGE turned = ImgRotate(image, turn.angle, 0);
      ASSERT_NE(turned, 0u);
      const ImagePixels pixels = PixelsOf(turned);
      ASSERT_EQ(pixels.bitCount, 1);
      const bool sideways = turn.quarterTurns % 2 == 1;
      ASSERT_EQ(pixels.width, sideways ? h : w);
      ASSERT_EQ(pixels.height, sideways ? w : h);
      for (int32_t y = 0; y < pixels.height; ++y) {
        for (int32_t x = 0; x < pixels.width; ++x) {
          int32_t sx, sy;
          SourceOf(turn.quarterTurns, w, h, x, y, sx, sy);
          ASSERT_EQ(WhiteAt(pixels, x, y), Pattern(sx, sy))
              << w << "x" << h << " angle " << turn.angle << " at " << x << "," << y;
        }
      }
      ImgClose(turned);
    }
    ImgClose(image);
  }
}

TEST(Rotate, ColourImagesMatchTheirTurnedPixels) {
  const RgbPicture picture = Gradient(5, 3);
  const HIMAGE image = ColourImage(picture);
  for (const Turn& turn : kTurns) {
    const HIMAGE turned = ImgRotate(image, turn.angle, 0);
    const ImagePixels pixels = PixelsOf(turned);
    for (int32_t y = 0; y < pixels.height; ++y) {
      for (int32_t x = 0; x < pixels.width; ++x) {
        int32_t sx, sy;
        // With one turn, output (0, 0) must show source (4, 0) and output (2, 4) source (0, 2).
        SourceOf(turn.quarterTurns, 5, 3, x, y, sx, sy);
        ASSERT_EQ(ColourAt(pixels, x, y), picture.At(sx, sy)) << turn.angle << " at " << x << "," << y;
      }
    }
    ImgClose(turned);
  }
  ImgClose(image);
}

TEST(Rotate, OneQuarterBringsTheRightEdgeToTheTop) {
  // A mark in the top-right corner of a wide image lands in the top-left corner.
  const HIMAGE image = BilevelImage(10, 4, [](int32_t x, int32_t y) { return !(x == 9 && y == 0); });
  const HIMAGE turned = ImgRotate(image, 9000, 0);
  const ImagePixels pixels = PixelsOf(turned);
  EXPECT_EQ(pixels.width, 4);
  EXPECT_EQ(pixels.height, 10);
  // A clockwise turn would put the mark at (3, 9) instead and leave this corner white.
  EXPECT_FALSE(WhiteAt(pixels, 0, 0));
  EXPECT_TRUE(WhiteAt(pixels, 3, 0));
  ImgClose(turned);
  ImgClose(image);
}

TEST(Rotate, RefusesAnglesThatAreNotQuarterTurns) {
  const HIMAGE image = BilevelImage(3, 3, Pattern);
  // 8999 shows that near misses are not rounded, and -100 that a negative angle must be a multiple
  // of 9000 as well.
  for (int32_t angle : {1, 4500, 8999, -100}) {
    EXPECT_EQ(ImgRotate(image, angle, 0), 0u) << angle;
    EXPECT_EQ(ImgGetStatus(), ImgBadArgument);
  }
  // The angle is valid here, so the refusal comes from the non-zero last argument.
  EXPECT_EQ(ImgRotate(image, 9000, 1), 0u);
  EXPECT_EQ(ImgGetStatus(), ImgBadArgument);
  ImgClose(image);
}

}  // namespace
}  // namespace imaging::testing
