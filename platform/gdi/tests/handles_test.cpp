/*
 * Follows objects and device contexts from creation through selection to deletion, and checks what
 * each call answers when a handle is stale, foreign or of the wrong kind: 0 or false, with nothing
 * else disturbed. A selection returns the object it replaces, and putting that one back frees the
 * other for deletion; bitmaps insist on this order, pens do not. The later tests cover the row
 * layout of bitmaps, the resolution a memory DC takes from its parent, and the stack of saved DC
 * states. No test relies on objects made by another.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/gdi/tests/canvas.h"

using namespace gdi;
using gdi_test::Art;
using gdi_test::BlackCount;

TEST(Handles, StaleHandlesAreRefusedEverywhere) {
  HPEN pen = CreatePen(PS_SOLID, 1, 0);
  HBRUSH brush = CreateSolidBrush(0);
  HBITMAP bitmap = CreateBitmap(8, 8, 1, 1, nullptr);
  HDC dc = CreateCompatibleDC(0);
  ASSERT_NE(pen, 0u);
  ASSERT_NE(dc, 0u);
  // One object of each kind goes through the same checks, because the refusal must not depend on
  // what the handle once named.
  for (HGDIOBJ h : {HGDIOBJ(pen), HGDIOBJ(brush), HGDIOBJ(bitmap)}) {
    EXPECT_EQ(DeleteObject(h), 1);
    EXPECT_EQ(DeleteObject(h), 0) << "second delete of a stale handle";
    EXPECT_EQ(GetObjectType(h), 0u);
    EXPECT_EQ(SelectObject(dc, h), 0u);
    LOGPEN out;
    EXPECT_EQ(GetObjectW(h, sizeof(out), &out), 0);
  }
  // A new object does not revive the old handle value.
  HPEN again = CreatePen(PS_SOLID, 1, 0);
  EXPECT_NE(again, pen);
  EXPECT_EQ(GetObjectType(pen), 0u);
  DeleteObject(again);
  EXPECT_EQ(DeleteDC(dc), 1);
  EXPECT_EQ(DeleteDC(dc), 0);
  // A deleted DC is refused by drawing calls as well, not only by a second DeleteDC.
  EXPECT_EQ(PatBlt(dc, 0, 0, 1, 1, BLACKNESS), 0);
}

TEST(Handles, ForeignValuesAreNeverDereferenced) {
  MemoryCanvas c(8, 8);
  // None of these numbers came from a create call. They include zero and values at the ends of the
  // 32-bit range, so a lookup has to check the value before using any part of it as a position.
  for (uint32_t value : {0u, 1u, 0xFFFFFFFFu, 0x12345678u, 0x80000001u, 0x0003FFFFu, 0x7FFFFFFFu}) {
    EXPECT_EQ(DeleteObject(value), 0) << value;
    EXPECT_EQ(GetObjectType(value), 0u) << value;
    EXPECT_EQ(SelectObject(c.dc(), value), 0u) << value;
    EXPECT_EQ(DeleteDC(value), 0) << value;
    EXPECT_EQ(PatBlt(value, 0, 0, 1, 1, BLACKNESS), 0) << value;
    EXPECT_EQ(FillRect(c.dc(), nullptr, value), 0) << value;
    BitmapData d;
    EXPECT_FALSE(GetBitmapData(value, &d)) << value;
    EXPECT_EQ(RotateBitmapQuarterTurns(value, 1), 0u) << value;
    EXPECT_EQ(PlayMetaFile(c.dc(), value), 0) << value;
  }
}

TEST(Handles, AHandleOfOneKindIsNotAnother) {
  MemoryCanvas c(8, 8);
  HPEN pen = CreatePen(PS_SOLID, 1, 0);
  // The pen is alive here, so finding an object is not enough: its kind has to match too.
  EXPECT_EQ(PatBlt(pen, 0, 0, 1, 1, BLACKNESS), 0);
  EXPECT_EQ(DeleteDC(pen), 0);
  EXPECT_EQ(DeleteObject(c.dc()), 0) << "a DC goes with DeleteDC";
  // The refused deletions must leave both objects intact, so the pen and the DC still report their
  // own types.
  EXPECT_EQ(GetObjectType(pen), OBJ_PEN);
  EXPECT_EQ(GetObjectType(c.dc()), OBJ_MEMDC);
  EXPECT_EQ(GetObjectType(c.bitmap()), OBJ_BITMAP);
  DeleteObject(pen);
}

TEST(Handles, StockObjectsSurviveDeletion) {
  for (int32_t index : {WHITE_BRUSH, BLACK_BRUSH, NULL_BRUSH, BLACK_PEN, NULL_PEN, SYSTEM_FONT}) {
    HGDIOBJ stock = GetStockObject(index);
    ASSERT_NE(stock, 0u) << index;
    // Asking again gives the same handle, which lets other tests compare a selection with
    // GetStockObject directly.
    EXPECT_EQ(GetStockObject(index), stock);
    EXPECT_EQ(DeleteObject(stock), 0) << index;
    // The refusal above must be real: the object still has a type after the attempt.
    EXPECT_NE(GetObjectType(stock), 0u) << index;
  }
  // Indexes below and above the stock range give 0.
  EXPECT_EQ(GetStockObject(-1), 0u);
  EXPECT_EQ(GetStockObject(99), 0u);
}

TEST(Handles, SelectReturnsThePreviousObjectOfThatKind) {
  MemoryCanvas c(8, 8);
  HPEN pen = CreatePen(PS_SOLID, 3, 0);
  HBRUSH brush = CreateSolidBrush(0);
  // A new DC holds the stock black pen and white brush. Pen and brush have separate places, so
  // selecting the brush next returns the white brush and not this pen.
  EXPECT_EQ(SelectObject(c.dc(), pen), GetStockObject(BLACK_PEN));
  EXPECT_EQ(SelectObject(c.dc(), brush), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(GetCurrentObject(c.dc(), OBJ_PEN), pen);
  EXPECT_EQ(SelectObject(c.dc(), GetStockObject(BLACK_PEN)), pen);
  EXPECT_EQ(SelectObject(c.dc(), GetStockObject(WHITE_BRUSH)), brush);
  // The canvas keeps its own bitmap selected, and changing pens and brushes does not touch it.
  EXPECT_EQ(GetCurrentObject(c.dc(), OBJ_BITMAP), c.bitmap());
  DeleteObject(pen);
  DeleteObject(brush);
}

TEST(Handles, ABitmapLivesInOneDcAndCannotBeDeletedThere) {
  HBITMAP bitmap = CreateBitmap(16, 16, 1, 1, nullptr);
  HDC a = CreateCompatibleDC(0), b = CreateCompatibleDC(0);
  // The bitmap that the DC was created with. It must be kept, since selecting it again is what
  // frees the other bitmap while the DC lives.
  HGDIOBJ firstA = SelectObject(a, bitmap);
  EXPECT_NE(firstA, 0u);
  EXPECT_EQ(GetObjectType(firstA), OBJ_BITMAP);
  EXPECT_EQ(SelectObject(b, bitmap), 0u) << "already selected into another DC";
  EXPECT_EQ(DeleteObject(bitmap), 0) << "selected bitmaps stay";
  EXPECT_EQ(SelectObject(a, firstA), bitmap);
  // Accepted now because the line above took the bitmap out of the first DC.
  EXPECT_NE(SelectObject(b, bitmap), 0u);
  DeleteDC(b);  // releases the selection
  EXPECT_EQ(DeleteObject(bitmap), 1);
  DeleteDC(a);
}

TEST(Handles, DeletingASelectedPenFallsBackToTheStockPen) {
  MemoryCanvas c(8, 4);
  // White on a white canvas: if the deleted pen were still used, the black count would be 0.
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
  SelectObject(c.dc(), pen);
  EXPECT_EQ(DeleteObject(pen), 1);
  MoveToEx(c.dc(), 0, 1, nullptr);
  EXPECT_EQ(LineTo(c.dc(), 8, 1), 1);
  // The end point is not drawn, so a line from 0 to 8 covers columns 0 to 7, which is 8 dots.
  EXPECT_EQ(BlackCount(c), 8) << Art(c);
}

TEST(Bitmaps, DescriptionAndPadding) {
  struct Case {
    int32_t width;
    uint32_t bpp;
    int32_t widthBytes;
  };
  // Stored rows end on 32 bits: 33 one-bit pixels need two words, 8 bytes; 3 pixels of 24 bits are
  // 72 bits, rounded up to 96, 12 bytes; 5 pixels of 32 bits fill 20 bytes exactly.
  for (Case k : {Case{1, 1, 4}, Case{32, 1, 4}, Case{33, 1, 8}, Case{3, 24, 12}, Case{5, 32, 20}}) {
    HBITMAP h = CreateBitmap(k.width, 7, 1, k.bpp, nullptr);
    ASSERT_NE(h, 0u);
    BITMAP bm;
    EXPECT_EQ(GetObjectW(h, sizeof(bm), &bm), int32_t(sizeof(bm)));
    EXPECT_EQ(bm.bmWidth, k.width);
    EXPECT_EQ(bm.bmHeight, 7);
    EXPECT_EQ(bm.bmWidthBytes, k.widthBytes);
    EXPECT_EQ(bm.bmBitsPixel, k.bpp);
    EXPECT_EQ(GetObjectW(h, sizeof(bm) - 1, &bm), 0) << "too small a buffer";
    BitmapData d;
    ASSERT_TRUE(GetBitmapData(h, &d));
    EXPECT_EQ(d.stride, k.widthBytes);
    DeleteObject(h);
  }
}

TEST(Bitmaps, RefusesBadArguments) {
  EXPECT_EQ(CreateBitmap(0, 5, 1, 1, nullptr), 0u);
  EXPECT_EQ(CreateBitmap(5, -1, 1, 1, nullptr), 0u);
  // The third argument counts planes and the fourth bits per pixel: two planes are refused, and so
  // are 8 bits per pixel on the next line.
  EXPECT_EQ(CreateBitmap(5, 5, 2, 1, nullptr), 0u);
  EXPECT_EQ(CreateBitmap(5, 5, 1, 8, nullptr), 0u);
  EXPECT_EQ(CreateBitmap(1 << 30, 1 << 30, 1, 1, nullptr), 0u) << "too large";
  EXPECT_FALSE(GetBitmapData(0, nullptr));
}

TEST(Bitmaps, InitialBitsAndCallerRowsPaddedTo16Bits) {
  HBITMAP white = CreateBitmap(9, 2, 1, 1, nullptr);
  BitmapData d;
  GetBitmapData(white, &d);
  // Without initial bits the bitmap starts with ones, and a one is white.
  EXPECT_EQ(d.bits[0], 0xFF);
  // 9 pixels: two bytes per row in the caller's layout.
  const uint8_t rows[] = {0x00, 0x7F, 0xFF, 0x80};
  HBITMAP h = CreateBitmap(9, 2, 1, 1, rows);
  GetBitmapData(h, &d);
  EXPECT_EQ(d.bits[0], 0x00);
  // The ninth pixel is the top bit of the second byte, 0 in 0x7F. The other seven bits are
  // padding, so they are masked out.
  EXPECT_EQ(d.bits[1] & 0x80, 0x00);
  // The caller's second row starts at byte 2 but is stored at the bitmap's own stride, so rows
  // have to be copied one by one.
  EXPECT_EQ(d.bits[d.stride], 0xFF);
  EXPECT_EQ(d.bits[d.stride + 1] & 0x80, 0x80);
  DeleteObject(white);
  DeleteObject(h);
}

namespace {
// Accepts each step of a print job and keeps nothing, enough to create a printer DC without any
// output.
struct NullSink : PrinterPageSink {
  int32_t StartDoc(const std::u16string&) override { return 1; }
  int32_t StartPage() override { return 1; }
  int32_t EndPage(HBITMAP, int32_t, int32_t) override { return 1; }
  int32_t EndDoc() override { return 1; }
  int32_t AbortDoc() override { return 1; }
};
}  // namespace

TEST(DeviceContexts, MemoryDcInheritsResolution) {
  HDC screen = CreateCompatibleDC(0);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
  PrinterDeviceDesc desc;
  // The two resolutions differ so that an exchange of x and y would be noticed.
  desc.dpiX = 300;
  desc.dpiY = 203;
  desc.pageWidth = 600;
  desc.pageHeight = 900;
  HDC printer = CreatePrinterDC(desc, std::make_shared<NullSink>());
  ASSERT_NE(printer, 0u);
  HDC memory = CreateCompatibleDC(printer);
  EXPECT_EQ(GetDeviceCaps(memory, LOGPIXELSX), 300);
  EXPECT_EQ(GetDeviceCaps(memory, LOGPIXELSY), 203);
  EXPECT_EQ(GetDeviceCaps(memory, TECHNOLOGY), DT_RASPRINTER);
  // It starts with a 1 x 1 monochrome bitmap.
  BITMAP bm;
  GetObjectW(GetCurrentObject(memory, OBJ_BITMAP), sizeof(bm), &bm);
  EXPECT_EQ(bm.bmWidth, 1);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  // The resolution also passes through a memory DC to the next one, with no printer DC as the
  // direct parent.
  HDC second = CreateCompatibleDC(memory);
  EXPECT_EQ(GetDeviceCaps(second, LOGPIXELSX), 300);
  EXPECT_EQ(CreateCompatibleDC(0x1234567), 0u);
  DeleteDC(second);
  DeleteDC(memory);
  DeleteDC(printer);
  DeleteDC(screen);
}

TEST(DeviceContexts, SaveAndRestoreLevels) {
  MemoryCanvas c(4, 4);
  EXPECT_EQ(SaveDC(c.dc()), 1);
  SetMapMode(c.dc(), MM_ANISOTROPIC);
  SetWindowExtEx(c.dc(), 10, 10, nullptr);
  SetTextColor(c.dc(), RGB(1, 2, 3));
  EXPECT_EQ(SaveDC(c.dc()), 2);
  SetBkMode(c.dc(), TRANSPARENT);
  EXPECT_EQ(SaveDC(c.dc()), 3);
  // -1 pops the newest level, the third, which was saved after the background mode had changed.
  // The mode therefore stays TRANSPARENT.
  EXPECT_EQ(RestoreDC(c.dc(), -1), 1);
  EXPECT_EQ(GetBkMode(c.dc()), TRANSPARENT);
  EXPECT_EQ(RestoreDC(c.dc(), 1), 1) << "absolute level pops the later ones";
  EXPECT_EQ(GetMapMode(c.dc()), MM_TEXT);
  EXPECT_EQ(GetTextColor(c.dc()), RGB(0, 0, 0));
  EXPECT_EQ(GetBkMode(c.dc()), OPAQUE);
  EXPECT_EQ(RestoreDC(c.dc(), -1), 0) << "nothing left to restore";
  EXPECT_EQ(RestoreDC(c.dc(), 0), 0);
  // Only levels still on the stack can be named, and by now it is empty.
  EXPECT_EQ(RestoreDC(c.dc(), 5), 0);
}
