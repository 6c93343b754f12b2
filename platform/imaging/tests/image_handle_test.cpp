// Handles and the last status.
#include <gtest/gtest.h>

#include "platform/imaging/imaging.h"
#include "platform/imaging/tests/picture_fixtures.h"

namespace imaging::testing {
namespace {

TEST(ImageHandles, ReleasedHandlesAreRefusedEverywhere) {
  const HIMAGE image = ColourImage(Gradient(4, 4));
  ASSERT_NE(image, 0u);
  EXPECT_EQ(ImgClose(image), ImgOk);
  EXPECT_EQ(ImgClose(image), ImgBadHandle);

  gdi::BITMAPINFOHEADER info;
  // Zero, a handle that has just been closed and a high number that no call here returned must all
  // get the same answer from the calls below.
  for (HIMAGE bad : {HIMAGE(0), image, HIMAGE(0xFFFFFFF0)}) {
    EXPECT_EQ(ImgGetInfo(bad, &info, nullptr), ImgBadHandle);
    EXPECT_EQ(ImgGetDIBInfo(bad, nullptr), nullptr);
    // ImgGetDIBInfo can only answer null, so the reason has to be read from the status.
    EXPECT_EQ(ImgGetStatus(), ImgBadHandle);
    EXPECT_EQ(ImgRotate(bad, 9000, 0), 0u);
    EXPECT_EQ(ImgResize(bad, 2, 2, 0, 0), 0u);
    EXPECT_EQ(ImgAdjustTone(bad, 22), ImgBadHandle);
    EXPECT_EQ(ImgReduceColors(bad, 2, 2), 0u);
    EXPECT_EQ(ImgGetStatus(), ImgBadHandle);
  }
}

TEST(ImageHandles, HandlesAreNotReused) {
  const HIMAGE first = ColourImage(Gradient(2, 2));
  ImgClose(first);
  // The first image is closed before this one is made, so a table that hands out freed numbers
  // again would return the same value and fail here.
  const HIMAGE second = ColourImage(Gradient(2, 2));
  EXPECT_NE(first, second);
  EXPECT_EQ(ImgGetInfo(first, nullptr, nullptr), ImgBadHandle);
  ImgClose(second);
}

TEST(ImageHandles, StatusFollowsTheLastCall) {
  const HIMAGE image = ColourImage(Gradient(2, 2));
  // The handle is open, so the refusal must come from the angle.
  EXPECT_EQ(ImgRotate(image, 4500, 0), 0u);
  EXPECT_EQ(ImgGetStatus(), ImgBadArgument);
  gdi::BITMAPINFOHEADER info;
  EXPECT_EQ(ImgGetInfo(image, &info, nullptr), ImgOk);
  EXPECT_EQ(ImgGetStatus(), ImgOk);
  EXPECT_EQ(ImgGetInfo(image, nullptr, nullptr), ImgBadArgument);
  ImgClose(image);
}

}  // namespace
}  // namespace imaging::testing
