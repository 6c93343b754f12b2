// The label canvas, the rotation setting and the bitmap services.
#include <cstdio>
#include <cstring>

#include "labelapi/drawing/bitmaps.h"
#include "labelapi/printing/label_canvas.h"
#include "labelapi/state/rotation.h"
#include "platform/clipboard/clipboard.h"
#include "testsupport/pipeline_fixture.h"

namespace {

// Checks one-bit bitmaps dot by dot: a label's canvas, quarter turns, packing to a DIB and the
// clipboard copy, along with the rotation setting. BitmapWithDot makes a source whose single black
// dot shows where a conversion moved it, and BlackAt and BlackCount read the result back from the
// bits. The tests delete the bitmaps they make, while a label's canvas goes through ReleaseCanvas.
class Canvas : public PipelineFixture {};

// The leftmost dot is the top bit of its byte, so x = 10 is bit 5 of byte 1, and a clear bit is
// black. A handle without bitmap data gives false, the same as white; x and y are not
// range-checked.
bool BlackAt(gdi::HBITMAP bitmap, int32_t x, int32_t y) {
  gdi::BitmapData data;
  if (!gdi::GetBitmapData(bitmap, &data)) return false;
  return ((data.bits[size_t(y) * size_t(data.stride) + size_t(x / 8)] >> (7 - x % 8)) & 1) == 0;
}

int32_t BlackCount(gdi::HBITMAP bitmap) {
  gdi::BITMAP info;
  gdi::GetObjectW(bitmap, sizeof info, &info);
  int32_t count = 0;
  for (int32_t y = 0; y < info.bmHeight; ++y) {
    for (int32_t x = 0; x < info.bmWidth; ++x) count += BlackAt(bitmap, x, y) ? 1 : 0;
  }
  return count;
}

// A w x h white bitmap with one black dot.
gdi::HBITMAP BitmapWithDot(int32_t width, int32_t height, int32_t x, int32_t y) {
  gdi::HBITMAP bitmap = gdi::CreateBitmap(width, height, 1, 1, nullptr);
  gdi::HDC dc = gdi::CreateCompatibleDC(0);
  gdi::HGDIOBJ previous = gdi::SelectObject(dc, bitmap);
  // Created without initial bits, the bitmap has undefined contents, so it is painted white before
  // the dot is set.
  gdi::PatBlt(dc, 0, 0, width, height, gdi::WHITENESS);
  gdi::PatBlt(dc, x, y, 1, 1, gdi::BLACKNESS);
  gdi::SelectObject(dc, previous);
  gdi::DeleteDC(dc);
  return bitmap;
}

// Sizes are the printable area cut to whole dots: type 1 is 24 x 81 mm, at 300 dpi 283.5 x 956.7,
// hence 283 x 956. Landscape puts the longer side across, so type 11, wider than long, is upright
// in landscape and crosswise in portrait.
TEST_F(Canvas, SizesAndOrientation) {
  struct Case {
    int32_t type;
    bool portrait;
    int32_t dpi;
    int32_t width, height;
    bool upright;
  };
  const Case cases[] = {
      {1, false, 300, 956, 283, false}, {1, true, 300, 283, 956, true},    {1, false, 203, 647, 191, false},
      {11, false, 203, 271, 63, true},  {11, true, 203, 63, 271, false},   {14, true, 300, 496, 2137, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << (c.portrait ? " portrait " : " landscape ") << c.dpi);
    CNoxLabel label;
    ASSERT_TRUE(label.SetLabelType(c.type, c.portrait, c.dpi));
    EXPECT_EQ(label.CanvasRect().right, c.width);
    EXPECT_EQ(label.CanvasRect().bottom, c.height);
    EXPECT_EQ(label.IsUpright(), c.upright);
    gdi::BITMAP info;
    ASSERT_NE(gdi::GetObjectW(label.CanvasBitmap(), sizeof info, &info), 0);
    EXPECT_EQ(info.bmWidth, c.width);
    EXPECT_EQ(info.bmHeight, c.height);
    EXPECT_EQ(info.bmBitsPixel, 1);
    EXPECT_EQ(BlackCount(label.CanvasBitmap()), 0);  // white
    EXPECT_EQ(gdi::GetCurrentObject(label.CanvasDC(), gdi::OBJ_BITMAP), label.CanvasBitmap());
    label.ReleaseCanvas();
  }
}

TEST_F(Canvas, ABadTypeKeepsTheOldCanvas) {
  CNoxLabel label;
  ASSERT_TRUE(label.SetLabelType(1, false, 300));
  gdi::HBITMAP canvas = label.CanvasBitmap();
  for (int32_t type : {6, 0, 34}) {
    EXPECT_FALSE(label.SetLabelType(type, false, 300));
    EXPECT_EQ(NoxGetErrorCode(), -3);
  }
  EXPECT_FALSE(label.SetLabelType(1, false, 0));  // no resolution
  EXPECT_EQ(label.CanvasBitmap(), canvas);
  EXPECT_EQ(label.Record().number, 1);

  ASSERT_TRUE(label.SetLabelType(2, false, 300));  // a new type replaces the canvas
  // Type 0 means the handle no longer names an object: the replaced bitmap was freed.
  EXPECT_EQ(gdi::GetObjectType(canvas), 0u);
  label.ReleaseCanvas();
  EXPECT_EQ(label.CanvasBitmap(), 0u);
}

// 5 is stored as 5 % 4 = 1, while -1 and -7 return the stored value and change nothing.
TEST_F(Canvas, RotationSetsModuloFourAndNegativeOnlyAsks) {
  nox::SetError(-5, {"test", 0});
  EXPECT_EQ(NoxSetRotation(5), 1);
  EXPECT_EQ(NoxSetRotation(-1), 1);
  EXPECT_EQ(nox::GetRotation(), 1);
  EXPECT_EQ(NoxSetRotation(3), 3);
  EXPECT_EQ(NoxSetRotation(-7), 3);
  EXPECT_EQ(NoxGetErrorCode(), -5);  // not reset
  EXPECT_EQ(NoxSetRotation(0), 0);
}

TEST_F(Canvas, RotateBitmapTurnsCounterClockwise) {
  gdi::HBITMAP source = BitmapWithDot(5, 3, 1, 0);
  // Whole turns and a negative count hand back the source handle itself, not a copy, so deleting
  // both handles would delete one bitmap twice.
  EXPECT_EQ(nox::RotateBitmap(source, 0), source);
  EXPECT_EQ(nox::RotateBitmap(source, 4), source);
  EXPECT_EQ(nox::RotateBitmap(source, -1), source);
  EXPECT_EQ(nox::RotateBitmap(0, 1), 0u);

  // With W = 5 and H = 3 the dot goes to (y, W - 1 - x) = (0, 3), then (W - 1 - x, H - 1 - y) =
  // (3, 2), then (H - 1 - y, x) = (2, 1).
  struct Case {
    int32_t turns, width, height, x, y;
  };
  // A dot at (1, 0) of a 5 x 3 bitmap: one quarter turn counter-clockwise takes the
  // top edge to the left edge.
  const Case cases[] = {{1, 3, 5, 0, 3}, {2, 5, 3, 3, 2}, {3, 3, 5, 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.turns);
    gdi::HBITMAP turned = nox::RotateBitmap(source, c.turns);
    ASSERT_NE(turned, 0u);
    ASSERT_NE(turned, source);
    gdi::BITMAP info;
    ASSERT_NE(gdi::GetObjectW(turned, sizeof info, &info), 0);
    EXPECT_EQ(info.bmWidth, c.width);
    EXPECT_EQ(info.bmHeight, c.height);
    EXPECT_TRUE(BlackAt(turned, c.x, c.y));
    EXPECT_EQ(BlackCount(turned), 1);
    gdi::DeleteObject(turned);
  }
  gdi::DeleteObject(source);
}

TEST_F(Canvas, BitmapToDibPacksHeaderTableAndRows) {
  // 33 dots are one more than a 32-bit word holds, so each DIB row is padded to 8 bytes.
  gdi::HBITMAP bitmap = BitmapWithDot(33, 2, 0, 0);
  nox::PackedDib dib = nox::BitmapToDib(bitmap);
  ASSERT_TRUE(dib);
  gdi::BITMAPINFOHEADER header;
  std::memcpy(&header, dib.bytes.get(), sizeof header);
  EXPECT_EQ(header.biSize, 40u);
  EXPECT_EQ(header.biWidth, 33);
  EXPECT_EQ(header.biHeight, 2);
  EXPECT_EQ(header.biBitCount, 1);
  EXPECT_EQ(header.biCompression, gdi::BI_RGB);
  EXPECT_EQ(dib.size, 40u + 2 * 4 + 2 * 8);  // two colours, two rows of 64 bits
  gdi::DeleteObject(bitmap);
  EXPECT_FALSE(nox::BitmapToDib(0));
  EXPECT_FALSE(nox::BitmapToDib(bitmap));  // deleted
}

TEST_F(Canvas, ClipboardCopiesOnlyRealBitmaps) {
  std::string path = clipboard::ClipboardFilePath();
  // With no old file left, the failed load below shows that the null bitmap wrote nothing.
  std::remove(path.c_str());
  nox::CopyBitmapToClipboard(0);
  EXPECT_FALSE(LoadPicture(path).ok);
  gdi::HBITMAP bitmap = BitmapWithDot(7, 9, 6, 8);
  nox::CopyBitmapToClipboard(bitmap);
  Picture copy = LoadPicture(path);
  ASSERT_TRUE(copy.ok);
  EXPECT_EQ(copy.width, 7);
  EXPECT_EQ(copy.height, 9);
  EXPECT_TRUE(copy.Black(6, 8));
  EXPECT_EQ(copy.BlackIn(0, 0, 7, 9), 1);
  gdi::DeleteObject(bitmap);
}

}  // namespace
