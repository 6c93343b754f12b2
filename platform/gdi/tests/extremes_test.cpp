// Coordinates, sizes and extents at the ends of their ranges: every call answers quickly,
// draws only what lies on the bitmap, and never overflows.
#include <gtest/gtest.h>

#include <climits>

#include "platform/gdi/gdi.h"
#include "platform/gdi/tests/canvas.h"

using namespace gdi;
using gdi_test::BlackCount;

TEST(Extremes, ShapesFarOutsideOrHugeAreClipped) {
  MemoryCanvas c(64, 64);
  SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
  // The distance between the two is 4294967295, more than 32 signed bits hold, so widths and
  // slopes built from them need wider arithmetic.
  const int32_t big = INT32_MAX, small = INT32_MIN;
  EXPECT_EQ(Rectangle(c.dc(), small, small, big, big), 1);
  EXPECT_EQ(BlackCount(c), 64 * 64);
  c.Clear();
  // From here on mostly the return values matter: a shape that is huge or misses the bitmap still
  // counts as drawn and returns 1.
  EXPECT_EQ(Ellipse(c.dc(), small, small, big, big), 1);
  EXPECT_EQ(Ellipse(c.dc(), big - 10, big - 10, big, big), 1);
  const POINT far[] = {{small, small}, {big, small}, {big, big}};
  EXPECT_EQ(Polygon(c.dc(), far, 3), 1);
  // Each origin is added to each point. Big plus big is 4294967294, and small plus small is
  // -4294967296, both past the 32-bit range, while 0, 0 leaves the triangle where it was.
  const POINT farOrigins[] = {{small, small}, {big, big}, {0, 0}, {big, small}};
  EXPECT_EQ(PolygonCopies(c.dc(), far, 3, farOrigins, 4), 1);
  MoveToEx(c.dc(), small, 5, nullptr);
  EXPECT_EQ(LineTo(c.dc(), big, 9), 1);
  MoveToEx(c.dc(), small, small, nullptr);
  EXPECT_EQ(LineTo(c.dc(), big, big), 1);
  HPEN wide = CreatePen(PS_SOLID, big, 0);
  SelectObject(c.dc(), wide);
  // Starts where the last LineTo ended, at big, big, and now with a pen as wide as the coordinate
  // range.
  EXPECT_EQ(LineTo(c.dc(), 3, 3), 1);
  EXPECT_EQ(Rectangle(c.dc(), 0, 0, 10, 10), 1);
  EXPECT_EQ(PolygonCopies(c.dc(), far, 3, farOrigins, 4), 1);
  SelectObject(c.dc(), GetStockObject(BLACK_PEN));
  DeleteObject(wide);
  // Starting at -2147483648 with width 2147483647, the right edge is -1, so the area ends just
  // before the bitmap. The next call starts at big and its far edge is 4294967294.
  EXPECT_EQ(PatBlt(c.dc(), small, small, big, big, BLACKNESS), 1);
  EXPECT_EQ(PatBlt(c.dc(), big, big, big, big, WHITENESS), 1);
  EXPECT_EQ(SetPixel(c.dc(), big, small, 0), CLR_INVALID);
}

TEST(Extremes, MappingWithExtremeExtentsAndOrigins) {
  MemoryCanvas c(64, 64);
  SetMapMode(c.dc(), MM_ANISOTROPIC);
  // One logical x unit becomes 2147483647 pixels, while 2147483648 logical y units shrink to a
  // single pixel with the axis flipped. With the origins below, x = INT32_MAX maps to 2^63 - 2^32,
  // which only just fits 64 signed bits.
  SetWindowExtEx(c.dc(), 1, INT32_MIN, nullptr);
  SetViewportExtEx(c.dc(), INT32_MAX, 1, nullptr);
  SetWindowOrgEx(c.dc(), INT32_MIN, INT32_MAX, nullptr);
  SetViewportOrgEx(c.dc(), INT32_MAX, INT32_MIN, nullptr);
  POINT p[2] = {{INT32_MAX, INT32_MIN}, {0, 0}};
  EXPECT_EQ(LPtoDP(c.dc(), p, 2), 1);
  EXPECT_EQ(DPtoLP(c.dc(), p, 2), 1);
  SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
  EXPECT_EQ(Rectangle(c.dc(), 0, 0, 100, 100), 1);
  const POINT tri[] = {{0, 0}, {INT32_MAX, 5}, {-5, INT32_MIN}};
  EXPECT_EQ(Polygon(c.dc(), tri, 3), 1);
  const POINT origins[] = {{INT32_MIN, INT32_MAX}, {INT32_MAX, INT32_MIN}, {0, 0}};
  EXPECT_EQ(PolygonCopies(c.dc(), tri, 3, origins, 3), 1);
  // The same copies on a 24-bit bitmap, so that both pixel formats meet these offsets.
  MemoryCanvas colour(40, 40, 24);
  SelectObject(colour.dc(), GetStockObject(BLACK_BRUSH));
  EXPECT_EQ(PolygonCopies(colour.dc(), tri, 3, origins, 3), 1);
  LOGFONTW f;
  f.lfHeight = INT32_MAX;
  f.lfWidth = INT32_MIN;
  for (const char16_t* face = u"Arial"; *face; ++face) f.lfFaceName[face - u"Arial"] = *face;
  HFONT font = CreateFontIndirectW(&f);
  SelectObject(c.dc(), font);
  EXPECT_EQ(TextOutW(c.dc(), 0, 0, u"x", 1), 1) << "scaled down to a pixel by this mapping";
  MemoryCanvas plain(8, 8);
  SelectObject(plain.dc(), font);
  // Without the shrinking mapping the height stays 2147483647 pixels. Drawing and measuring both
  // report 0 for such a font.
  EXPECT_EQ(TextOutW(plain.dc(), 0, 0, u"x", 1), 0) << "no font that large";
  SIZE s;
  EXPECT_EQ(GetTextExtentPoint32W(plain.dc(), u"x", 1, &s), 0);
  SelectObject(plain.dc(), GetStockObject(SYSTEM_FONT));
  SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}

TEST(Extremes, BlitsAndStretchesFarOutside) {
  MemoryCanvas source(16, 16), dest(32, 32);
  // The target ends at -1, left of and above the bitmap, and the source begins far right of its
  // own. Having nothing to copy is still a success.
  EXPECT_EQ(BitBlt(dest.dc(), INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, source.dc(), INT32_MAX, 0, SRCCOPY), 1);
  EXPECT_EQ(BitBlt(dest.dc(), 0, 0, 32, 32, source.dc(), INT32_MIN, INT32_MIN, SRCAND), 1);
  SetMapMode(dest.dc(), MM_ANISOTROPIC);
  // Only the viewport extent is set, so one logical unit covers 2^30 pixels and the 16-unit blit
  // below spans 2^34, beyond 32 bits.
  SetViewportExtEx(dest.dc(), 1 << 30, 1 << 30, nullptr);
  EXPECT_EQ(BitBlt(dest.dc(), 0, 0, 16, 16, source.dc(), 0, 0, SRCCOPY), 1) << "a huge stretch, clipped";
  struct {
    BITMAPINFO info;
    // One row of a single one-bit pixel, padded to 32 bits.
    uint8_t bits[4];
  } dib{};
  dib.info.bmiHeader.biWidth = 1;
  dib.info.bmiHeader.biHeight = 1;
  dib.info.bmiHeader.biBitCount = 1;
  // The source height INT32_MIN has no positive counterpart in 32 bits, so its size cannot be
  // found by plain negation.
  EXPECT_GT(StretchDIBits(dest.dc(), INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 0, 0, 1, INT32_MIN, dib.bits,
                          &dib.info, DIB_RGB_COLORS, SRCCOPY),
            0);
  // A source width of 0 leaves nothing to stretch, and the call returns 0.
  EXPECT_EQ(StretchDIBits(dest.dc(), 0, 0, 1, 1, 0, 0, 0, 1, dib.bits, &dib.info, DIB_RGB_COLORS, SRCCOPY), 0);
}

TEST(Extremes, TextWithHugeSpacingAndPositions) {
  MemoryCanvas c(64, 64);
  // The first two advances already add up to 4294967294, on top of a start at INT32_MAX, before
  // the third one goes back.
  const int32_t spacing[] = {INT32_MAX, INT32_MAX, INT32_MIN};
  EXPECT_EQ(ExtTextOutW(c.dc(), INT32_MAX, INT32_MIN, 0, nullptr, u"abc", 3, spacing), 1);
  EXPECT_EQ(TextOutW(c.dc(), INT32_MIN, INT32_MAX, u"abc", 3), 1);
  RECT r{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  EXPECT_GT(DrawTextW(c.dc(), u"a\nb", -1, &r, DT_CALCRECT), 0);
  // A second rectangle, because DT_CALCRECT writes its result into the first. Centring has to
  // halve a width of 4294967295.
  RECT d{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  EXPECT_GT(DrawTextW(c.dc(), u"a\nb", -1, &d, DT_CENTER), 0);
  EXPECT_EQ(DrawTextW(c.dc(), nullptr, 3, &d, 0), 0);
  EXPECT_EQ(DrawTextW(c.dc(), u"a", 1, nullptr, 0), 0);
}

// Wide pens whose ends sit at the ends of the coordinate range: the row range of the
// stroke must not overflow, and nothing off the bitmap is drawn.
TEST(Extremes, WideLinesWithEndsAtTheRangeEnds) {
  MemoryCanvas c(64, 64);
  const int32_t big = INT32_MAX, small = INT32_MIN;
  // The first two lines are vertical and lie wholly off the bitmap, the third crosses it in rows
  // around 5, and the last runs along the diagonal.
  const POINT ends[][2] = {{{0, big}, {0, big - 100}}, {{0, small}, {0, small + 100}},
                           {{small, 5}, {big, 5}}, {{big, big}, {small, small}}};
  // Half the pen width is added beyond the ends: with width 8 at y = 2147483647 the stroke reaches
  // 4 rows past the largest 32-bit value.
  for (const int32_t width : {8, 1000, INT32_MAX}) {
    HPEN pen = CreatePen(PS_SOLID, width, 0);
    SelectObject(c.dc(), pen);
    for (const auto& line : ends) {
      MoveToEx(c.dc(), line[0].x, line[0].y, nullptr);
      EXPECT_EQ(LineTo(c.dc(), line[1].x, line[1].y), 1) << width;
    }
    SelectObject(c.dc(), GetStockObject(BLACK_PEN));
    DeleteObject(pen);
  }
  // The first two lines run far below and above the bitmap: only the crossing ones paint.
  c.Clear();
  HPEN pen = CreatePen(PS_SOLID, 8, 0);
  SelectObject(c.dc(), pen);
  // A row range that wrapped round to negative numbers could take in rows 0 to 63, and the black
  // count would then not be 0.
  MoveToEx(c.dc(), 0, big, nullptr);
  LineTo(c.dc(), 0, big - 100);
  EXPECT_EQ(BlackCount(c), 0);
  SelectObject(c.dc(), GetStockObject(BLACK_PEN));
  DeleteObject(pen);
}
