// Blits and pattern operations against a pixel-by-pixel model of the raster operation.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/tests/canvas.h"

using namespace gdi;
using gdi_test::Art;
using gdi_test::BlackBounds;
using gdi_test::BlackCount;
using gdi_test::BlackSet;

namespace {

// Random one-bit picture in the 16-bit padded rows CreateBitmap takes.
HBITMAP RandomBitmap(int32_t width, int32_t height, uint32_t seed) {
  // The same seed gives the same picture each time, so a noise background can be rebuilt
  // identically for every case. A width of 37 needs (37 + 15) / 16 = 3 words, or 6 bytes, a row;
  // the padding bits are random too.
  std::mt19937 random(seed);
  const size_t stride = size_t((width + 15) / 16) * 2;
  std::vector<uint8_t> bits(stride * size_t(height));
  for (auto& b : bits) b = uint8_t(random());
  return CreateBitmap(width, height, 1, 1, bits.data());
}

// Indexed by row, then column, with true for white, which matches the 1 bits the raster operations
// work on.
std::vector<std::vector<bool>> WhiteOf(const MemoryCanvas& c) {
  std::vector<std::vector<bool>> w(size_t(c.height()), std::vector<bool>(size_t(c.width())));
  for (int32_t y = 0; y < c.height(); ++y)
    for (int32_t x = 0; x < c.width(); ++x) w[size_t(y)][size_t(x)] = !c.Black(x, y);
  return w;
}

// The operation code is a truth table: pattern, source and destination form the index 4P + 2S + D,
// and the code's bit there is the result. SRCAND has code 0x88, bits 3 and 7, so the result is 1
// only when S and D are both 1, whatever P is.
bool Rop(uint8_t code, bool p, bool s, bool d) { return (code >> ((p ? 4 : 0) | (s ? 2 : 0) | (d ? 1 : 0))) & 1; }

// Destination corner and size, then the source corner, in the order BitBlt takes them.
struct BlitCase {
  int32_t x, y, w, h, sx, sy;
};

}  // namespace

TEST(Blit, EveryRasterOperationMatchesThePixelModelWithClipping) {
  const DWORD rops[] = {SRCCOPY, SRCAND, SRCPAINT, SRCINVERT, NOTSRCCOPY, BLACKNESS, WHITENESS,
                        PATCOPY, PATINVERT, DSTINVERT, 0x00E20746 /* D = S ? P : D */};
  // Against a 101 by 29 destination and a 37 by 23 source: wholly inside, ending exactly at the
  // right edge, clipped at each side, reading before and past the source, straddling bit 64, a
  // single pixel and an empty rectangle.
  const BlitCase cases[] = {
      {0, 0, 37, 23, 0, 0},     {3, 2, 30, 20, 5, 1},    {64, 4, 37, 23, 0, 0},  {-5, -3, 20, 10, 0, 0},
      {90, 20, 37, 23, 0, 0},   {7, 1, 37, 23, -4, -2},  {1, 0, 60, 5, 30, 20},  {63, 0, 2, 29, 36, 0},
      {13, 5, 1, 1, 17, 9},     {0, 0, 0, 5, 0, 0},
  };
  HBITMAP sourceBitmap = RandomBitmap(37, 23, 7);
  HDC source = CreateCompatibleDC(0);
  HGDIOBJ old = SelectObject(source, sourceBitmap);
  MemoryCanvas sourceView(1, 1);
  // The source's bits are read into a plain table once, so the expected values do not depend on
  // any blit.
  std::vector<std::vector<bool>> src(23, std::vector<bool>(37));
  {
    BitmapData d;
    GetBitmapData(sourceBitmap, &d);
    for (int y = 0; y < 23; ++y)
      for (int x = 0; x < 37; ++x) src[size_t(y)][size_t(x)] = (d.bits[size_t(y) * size_t(d.stride) + size_t(x >> 3)] >> (7 - (x & 7))) & 1;
  }
  HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
  for (DWORD rop : rops) {
    for (const BlitCase& k : cases) {
      // A fresh destination with the same noise for each case, so that no result depends on the
      // blit before it.
      MemoryCanvas dest(101, 29);
      HBITMAP noise = RandomBitmap(101, 29, 99);
      HDC noiseDc = CreateCompatibleDC(0);
      HGDIOBJ n = SelectObject(noiseDc, noise);
      BitBlt(dest.dc(), 0, 0, 101, 29, noiseDc, 0, 0, SRCCOPY);
      SelectObject(noiseDc, n);
      DeleteDC(noiseDc);
      DeleteObject(noise);
      SelectObject(dest.dc(), black);  // pattern 0
      // Taken after the noise is copied in and before the blit under test, as the model needs the
      // old destination bit.
      auto before = WhiteOf(dest);
      EXPECT_EQ(BitBlt(dest.dc(), k.x, k.y, k.w, k.h, source, k.sx, k.sy, rop), 1);
      const uint8_t code = uint8_t(rop >> 16);
      // Compares the table entries with S = 1, shifted down by two, with those for S = 0. For
      // SRCAND, 0x22 differs from 0x00, so the source matters; for PATCOPY, 0xF0, both sides are
      // 0x30 and it does not.
      const bool usesSource = ((code >> 2) & 0x33) != (code & 0x33);
      for (int32_t y = 0; y < 29; ++y) {
        for (int32_t x = 0; x < 101; ++x) {
          bool expected = before[size_t(y)][size_t(x)];
          const bool inside = x >= k.x && x < k.x + k.w && y >= k.y && y < k.y + k.h;
          const int32_t sx = k.sx + x - k.x, sy = k.sy + y - k.y;
          const bool sourceInside = sx >= 0 && sx < 37 && sy >= 0 && sy < 23;
          // Where the operation needs the source but the pixel falls outside it, the destination
          // keeps its old value. Operations that ignore the source paint the whole rectangle,
          // clipped to the canvas.
          if (inside && (sourceInside || !usesSource)) {
            expected = Rop(code, false, sourceInside && src[size_t(sy)][size_t(sx)], expected);
          }
          ASSERT_EQ(!dest.Black(x, y), expected)
              << "rop " << std::hex << rop << std::dec << " case " << k.x << "," << k.y << " " << k.w << "x" << k.h
              << " from " << k.sx << "," << k.sy << " at pixel " << x << "," << y;
        }
      }
    }
  }
  DeleteObject(black);
  // The bitmap has to be selected out of the DC before it can be deleted.
  SelectObject(source, old);
  DeleteDC(source);
  DeleteObject(sourceBitmap);
}

TEST(Blit, SrcAndLeavesOnlyBlackMarks) {
  MemoryCanvas canvas(20, 3), text(8, 3);
  PatBlt(canvas.dc(), 0, 0, 10, 3, BLACKNESS);  // left half already black
  SetPixel(text.dc(), 2, 1, RGB(0, 0, 0));
  // Written as the target column less the blit's left edge: source column 5 lands on 14, and
  // column 2 above lands on 11.
  SetPixel(text.dc(), 14 - 9, 1, RGB(0, 0, 0));
  // White source bits are 1 and keep the destination under AND; black ones are 0 and force black.
  // The marks are added without erasing the block already there.
  BitBlt(canvas.dc(), 9, 0, 8, 3, text.dc(), 0, 0, SRCAND);
  for (int x = 0; x < 20; ++x) {
    const bool expected = x < 10 || x == 11 || x == 14;
    EXPECT_EQ(canvas.Black(x, 1), expected) << x;
    EXPECT_EQ(canvas.Black(x, 0), x < 10) << x;
  }
  // Applying it twice changes nothing.
  auto once = BlackSet(canvas);
  BitBlt(canvas.dc(), 9, 0, 8, 3, text.dc(), 0, 0, SRCAND);
  EXPECT_EQ(BlackSet(canvas), once);
}

TEST(Blit, OverlappingCopyWithinOneBitmap) {
  MemoryCanvas c(40, 4);
  PatBlt(c.dc(), 0, 0, 5, 4, BLACKNESS);
  BitBlt(c.dc(), 3, 0, 20, 4, c.dc(), 0, 0, SRCCOPY);  // shifts right over itself
  // Columns 0 to 4 move to 3 to 7, and 0 to 2 lie outside the target, so 0 to 7 are black. Copying
  // left to right in place would reread pixels just written and spread black to column 22.
  for (int x = 0; x < 40; ++x) EXPECT_EQ(c.Black(x, 2), x < 8) << x;
}

TEST(Blit, MonochromeToColourUsesTextAndBackgroundColours) {
  MemoryCanvas mono(4, 1), colour(4, 1, 24);
  SetPixel(mono.dc(), 1, 0, RGB(0, 0, 0));
  // The two colours are set on the destination DC, which supplies them when one-bit pixels become
  // colour.
  SetTextColor(colour.dc(), RGB(255, 0, 0));
  SetBkColor(colour.dc(), RGB(0, 0, 255));
  BitBlt(colour.dc(), 0, 0, 4, 1, mono.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(colour.dc(), 1, 0), RGB(255, 0, 0)) << "0 becomes the text colour";
  EXPECT_EQ(GetPixel(colour.dc(), 0, 0), RGB(0, 0, 255)) << "1 becomes the background colour";
}

TEST(Blit, ColourToMonochromeMapsTheSourceBackgroundToWhite) {
  MemoryCanvas colour(4, 1, 32), mono(4, 1);
  SetPixel(colour.dc(), 0, 0, RGB(10, 20, 30));
  SetPixel(colour.dc(), 1, 0, RGB(255, 255, 255));
  SetPixel(colour.dc(), 2, 0, RGB(250, 250, 250));
  SetPixel(colour.dc(), 3, 0, RGB(10, 20, 30));
  // Here it is the source DC's background colour that counts, and only an exact match becomes
  // white: 250,250,250 turns black just as pure white does.
  SetBkColor(colour.dc(), RGB(10, 20, 30));
  BitBlt(mono.dc(), 0, 0, 4, 1, colour.dc(), 0, 0, SRCCOPY);
  EXPECT_FALSE(mono.Black(0, 0));
  EXPECT_TRUE(mono.Black(1, 0)) << "white is not the background colour here";
  EXPECT_TRUE(mono.Black(2, 0));
  EXPECT_FALSE(mono.Black(3, 0));
}

TEST(Blit, ThroughMappingsOfDifferentScaleStretches) {
  MemoryCanvas source(2, 1), dest(8, 2);
  SetPixel(source.dc(), 0, 0, RGB(0, 0, 0));
  SetMapMode(dest.dc(), MM_ANISOTROPIC);
  SetWindowExtEx(dest.dc(), 1, 1, nullptr);
  // One logical unit is 4 by 2 dots in the destination and 1 by 1 in the source, so each source
  // pixel must become a block of that size.
  SetViewportExtEx(dest.dc(), 4, 2, nullptr);
  BitBlt(dest.dc(), 0, 0, 2, 1, source.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(Art(dest), gdi_test::Rows({"####....", "####...."}));
}

TEST(PatBlt, FillsClipsAndUsesTheBrush) {
  MemoryCanvas c(70, 3);
  EXPECT_EQ(PatBlt(c.dc(), -10, 1, 75, 1, BLACKNESS), 1);
  // The rectangle runs from -10 to 65, right edge excluded, so after clipping columns 0 to 64 are
  // black.
  for (int x = 0; x < 70; ++x) EXPECT_EQ(c.Black(x, 1), x < 65) << x;
  // Inverts columns 2 to 4 on all three rows: row 0 turns from white to black, row 1 from black to
  // white.
  EXPECT_EQ(PatBlt(c.dc(), 2, 0, 3, 3, DSTINVERT), 1);
  EXPECT_TRUE(c.Black(2, 0));
  EXPECT_FALSE(c.Black(2, 1));
  SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
  EXPECT_EQ(PatBlt(c.dc(), 69, 2, 1, 1, PATCOPY), 1);
  EXPECT_TRUE(c.Black(69, 2));
  SelectObject(c.dc(), GetStockObject(NULL_BRUSH));
  c.Clear();
  EXPECT_EQ(PatBlt(c.dc(), 0, 0, 70, 3, PATCOPY), 1);
  EXPECT_EQ(BlackCount(c), 0) << "a hollow brush paints nothing";
  EXPECT_EQ(PatBlt(c.dc(), 0, 0, 5, 5, SRCCOPY), 0) << "PatBlt has no source";
  // Negative extents name the same rectangle from its other corner.
  EXPECT_EQ(PatBlt(c.dc(), 5, 3, -2, -2, BLACKNESS), 1);
  // From corner 5,3 with extents of -2 the rectangle covers columns 3 and 4 on rows 1 and 2, the
  // same as a call from 3,1 with size 2 by 2.
  EXPECT_EQ(BlackBounds(c).left, 3);
  EXPECT_EQ(BlackBounds(c).right, 5);
  EXPECT_EQ(BlackBounds(c).top, 1);
}

TEST(PatBlt, ARectangleListEqualsOneCallPerRectangleDrawnOrRecorded) {
  // Overlapping rectangles (some empty or reversed) with inverting operations show the
  // order too; more than one batch of them, on one-bit and colour surfaces, through a
  // scaling mapping, drawn directly and played from a recording.
  std::mt19937 random(3);
  std::vector<RECT> rects(150);
  for (RECT& r : rects) {
    r.left = int32_t(random() % 120) - 10;
    r.top = int32_t(random() % 60) - 5;
    // Widths run from -5 to 34 and heights from -3 to 21, which yields the empty and reversed
    // rectangles among the ordinary ones.
    r.right = r.left + int32_t(random() % 40) - 5;
    r.bottom = r.top + int32_t(random() % 25) - 3;
  }
  struct Case {
    DWORD rop;
    int32_t brush;
  };
  // A white pattern under PATINVERT flips the destination, so an overlap painted twice returns to
  // its old colour and a lost or repeated rectangle shows. DSTINVERT needs no pattern and must
  // work with the hollow brush.
  const Case cases[] = {{PATCOPY, BLACK_BRUSH}, {PATINVERT, WHITE_BRUSH}, {DSTINVERT, NULL_BRUSH}};
  for (uint32_t bitsPerPixel : {1u, 24u}) {
    for (const Case& k : cases) {
      MemoryCanvas separate(80, 36, bitsPerPixel), listed(80, 36, bitsPerPixel), played(80, 36, bitsPerPixel);
      for (const MemoryCanvas* c : {&separate, &listed, &played}) {
        SetMapMode(c->dc(), MM_ANISOTROPIC);
        SetWindowExtEx(c->dc(), 100, 50, nullptr);
        // Scales by 0.8 across and 0.72 down, so rectangle edges fall between dots and the list
        // must round them as single calls do.
        SetViewportExtEx(c->dc(), 80, 36, nullptr);
        SelectObject(c->dc(), GetStockObject(k.brush));
      }
      for (const RECT& r : rects) PatBlt(separate.dc(), r.left, r.top, r.right - r.left, r.bottom - r.top, k.rop);
      EXPECT_EQ(PatBltRects(listed.dc(), rects.data(), int32_t(rects.size()), k.rop), 1);
      HDC recorder = CreateMetaFileW(nullptr);
      // The brush is selected while recording so that the recording carries it. No mapping is
      // recorded, so playback uses the one set on the target.
      SelectObject(recorder, GetStockObject(k.brush));
      // Two calls of 75 split the 150 rectangles, so playback must also keep the order across
      // records.
      PatBltRects(recorder, rects.data(), 75, k.rop);
      PatBltRects(recorder, rects.data() + 75, int32_t(rects.size()) - 75, k.rop);
      HMETAFILE metafile = CloseMetaFile(recorder);
      EXPECT_EQ(PlayMetaFile(played.dc(), metafile), 1);
      DeleteMetaFile(metafile);
      // Equal but empty canvases would prove nothing.
      EXPECT_NE(BlackCount(separate), 0);
      EXPECT_EQ(Art(listed), Art(separate)) << bitsPerPixel << " bits, rop " << std::hex << k.rop;
      EXPECT_EQ(Art(played), Art(separate)) << bitsPerPixel << " bits, rop " << std::hex << k.rop;
    }
  }
  MemoryCanvas c(4, 4);
  EXPECT_EQ(PatBltRects(c.dc(), nullptr, 1, PATCOPY), 0);
  EXPECT_EQ(PatBltRects(c.dc(), rects.data(), -1, PATCOPY), 0);
  EXPECT_EQ(PatBltRects(0, rects.data(), 1, PATCOPY), 0);
  // A null list is accepted when the count is 0, since there is nothing to read; with a count of 1
  // it was refused above.
  EXPECT_EQ(PatBltRects(c.dc(), nullptr, 0, PATCOPY), 1);
  EXPECT_EQ(PatBltRects(c.dc(), rects.data(), 1, SRCCOPY), 0) << "no source";
}

TEST(PatBlt, RowsOfBarsEqualOneCallPerBarOverAnyBackground) {
  // Runs of rectangles on the same rows (as bar codes draw them) are painted together;
  // the result must not differ from painting them one by one: overlaps, bars past every
  // edge, far-apart pairs, rows wider than a few words, a background that must show
  // through the gaps, and a scaled mapping that rounds the edges.
  std::mt19937 random(11);
  std::vector<RECT> rects;
  for (int band = 0; band < 60; ++band) {
    // Tops from -10 to 119 and heights of 1 to 30 make bands that cross the upper and lower edges
    // of the 120 rows.
    const int32_t top = int32_t(random() % 130) - 10, bottom = top + 1 + int32_t(random() % 30);
    const int32_t bars = 1 + int32_t(random() % 40);
    int32_t x = int32_t(random() % 40) - 20;
    for (int32_t k = 0; k < bars; ++k) {
      const int32_t width = 1 + int32_t(random() % 9);
      rects.push_back(RECT{x, top, x + width, bottom});
      // Steps of -2 to 11 against bar widths of 1 to 9 give overlaps, touching bars and gaps. A
      // step can even go back, so the left edges are not sorted.
      x += int32_t(random() % 14) - 2;  // now and then back over the last bar
    }
    // Every seventh band gets a bar from 290 to 330, which runs past the right edge at 301.
    if (band % 7 == 0) rects.push_back(RECT{290, top, 330, bottom});  // far from the rest
  }
  const DWORD rops[] = {PATCOPY, BLACKNESS, WHITENESS};
  for (const bool scaled : {false, true}) {
    for (const int32_t brush : {BLACK_BRUSH, WHITE_BRUSH}) {
      for (const DWORD rop : rops) {
        MemoryCanvas separate(301, 120), listed(301, 120);
        for (const MemoryCanvas* c : {&separate, &listed}) {
          SelectObject(c->dc(), GetStockObject(BLACK_BRUSH));
          // Stripes two rows high out of every three, with a shifting left end. They are drawn
          // before the scaling is set, so the background is the same for the scaled and unscaled
          // runs.
          for (int32_t y = 0; y < 120; y += 3) PatBlt(c->dc(), (y * 7) % 50, y, 200, 2, PATCOPY);
          if (scaled) {
            SetMapMode(c->dc(), MM_ANISOTROPIC);
            SetWindowExtEx(c->dc(), 100, 100, nullptr);
            SetViewportExtEx(c->dc(), 93, 87, nullptr);
          }
          // Selected after the stripes, which need the black brush. Only PATCOPY uses it;
          // BLACKNESS and WHITENESS give the same result with either brush.
          SelectObject(c->dc(), GetStockObject(brush));
        }
        for (const RECT& r : rects) PatBlt(separate.dc(), r.left, r.top, r.right - r.left, r.bottom - r.top, rop);
        EXPECT_EQ(PatBltRects(listed.dc(), rects.data(), int32_t(rects.size()), rop), 1);
        EXPECT_EQ(Art(listed), Art(separate)) << "scaled " << scaled << ", brush " << brush << ", rop " << std::hex << rop;
      }
    }
  }
}

TEST(FillRect, ExcludesRightAndBottomAndWorksOnColour) {
  MemoryCanvas c(10, 10), colour(10, 10, 24);
  RECT r{2, 3, 6, 8};
  HBRUSH red = CreateSolidBrush(RGB(200, 0, 0));
  EXPECT_EQ(FillRect(c.dc(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 1);
  EXPECT_EQ(BlackBounds(c).left, 2);
  EXPECT_EQ(BlackBounds(c).top, 3);
  EXPECT_EQ(BlackBounds(c).right, 6);
  EXPECT_EQ(BlackBounds(c).bottom, 8);
  // Columns 2 to 5 and rows 3 to 7: 4 * 5 = 20 pixels.
  EXPECT_EQ(BlackCount(c), 20);
  EXPECT_EQ(FillRect(colour.dc(), &r, red), 1);
  // 5,7 is the last pixel inside the rectangle; 6,7 lies on the excluded right edge and stays
  // white.
  EXPECT_EQ(GetPixel(colour.dc(), 5, 7), RGB(200, 0, 0));
  EXPECT_EQ(GetPixel(colour.dc(), 6, 7), RGB(255, 255, 255));
  EXPECT_EQ(FillRect(c.dc(), nullptr, red), 0);
  DeleteObject(red);
  // The handle was deleted just above, and the fill must refuse it.
  EXPECT_EQ(FillRect(c.dc(), &r, red), 0) << "stale brush";
}
