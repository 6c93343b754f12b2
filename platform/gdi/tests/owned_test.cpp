// The owning wrappers give each handle back exactly once and restore selections.
#include "platform/gdi/owned.h"

#include <gtest/gtest.h>

namespace {

TEST(Owned, ReleasesOnceAndHandsOver) {
  gdi::HGDIOBJ pen = gdi::CreatePen(gdi::PS_SOLID, 1, 0);
  {
    gdi::OwnedObject owner(pen);
    EXPECT_NE(gdi::GetObjectType(pen), 0u);
    // The move empties the first owner. When both go out of scope only the second deletes the pen,
    // so there is no second deletion of the same handle.
    gdi::OwnedObject moved(std::move(owner));
    EXPECT_FALSE(owner);
    EXPECT_EQ(moved.get(), pen);
  }
  EXPECT_EQ(gdi::GetObjectType(pen), 0u);

  gdi::HGDIOBJ kept = gdi::CreateSolidBrush(0);
  {
    gdi::OwnedObject owner(kept);
    // After release the wrapper no longer deletes anything, so the brush outlives the block and
    // has to be deleted by hand below.
    EXPECT_EQ(owner.release(), kept);
  }
  EXPECT_NE(gdi::GetObjectType(kept), 0u);
  EXPECT_TRUE(gdi::DeleteObject(kept));
}

TEST(Owned, SelectionRestoresThePreviousObject) {
  gdi::MemoryCanvas canvas(16, 8);
  ASSERT_TRUE(canvas.ok());
  const gdi::HGDIOBJ before = gdi::GetCurrentObject(canvas.dc(), gdi::OBJ_PEN);
  // Declared outside the block, so the selection ends first and the pen is no longer in the DC
  // when its owner deletes it.
  gdi::OwnedObject pen(gdi::CreatePen(gdi::PS_SOLID, 3, 0));
  {
    gdi::ObjectSelection selected(canvas.dc(), pen.get());
    EXPECT_TRUE(selected);
    EXPECT_EQ(gdi::GetCurrentObject(canvas.dc(), gdi::OBJ_PEN), pen.get());
  }
  EXPECT_EQ(gdi::GetCurrentObject(canvas.dc(), gdi::OBJ_PEN), before);
  // A handle that names no object cannot be selected, and the selection object reports that as
  // false.
  gdi::ObjectSelection stale(canvas.dc(), 0x7fffffffu);
  EXPECT_FALSE(stale);
}

TEST(Owned, MemoryCanvasStartsWhiteAndGoesAway) {
  // Copies of the handles kept outside the block, to ask about them after the canvas has gone.
  gdi::HDC dc = 0;
  gdi::HBITMAP bitmap = 0;
  for (uint32_t bpp : {1u, 24u, 32u}) {
    {
      gdi::MemoryCanvas canvas(13, 5, bpp);
      ASSERT_TRUE(canvas.ok());
      dc = canvas.dc();
      bitmap = canvas.bitmap();
      EXPECT_EQ(canvas.width(), 13);
      EXPECT_EQ(canvas.height(), 5);
      for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 13; ++x) EXPECT_FALSE(canvas.Black(x, y));
      // Starts at 2, 1 and is 3 wide and 2 high, so it covers columns 2 to 4 and rows 1 to 2: 4, 2
      // is its last dot and 5, 2 lies just outside.
      gdi::PatBlt(canvas.dc(), 2, 1, 3, 2, gdi::BLACKNESS);
      EXPECT_TRUE(canvas.Black(2, 1));
      EXPECT_TRUE(canvas.Black(4, 2));
      EXPECT_FALSE(canvas.Black(5, 2));
      // Positions off the canvas read as not black, so callers may probe past an edge.
      EXPECT_FALSE(canvas.Black(-1, 0));
      canvas.Clear();
      EXPECT_FALSE(canvas.Black(2, 1));
    }
    EXPECT_EQ(gdi::GetObjectType(bitmap), 0u);
    EXPECT_EQ(gdi::GetObjectType(dc), 0u);
  }
}

TEST(Owned, MemoryCanvasThatCannotBeMadeSaysSo) {
  // A negative width and a zero height. The constructor still returns, so callers must ask ok(),
  // and reading a pixel gives false.
  gdi::MemoryCanvas canvas(-4, 0);
  EXPECT_FALSE(canvas.ok());
  EXPECT_FALSE(canvas.Black(0, 0));
}

}  // namespace
