// IntersectClipRect: fills, blits, StretchDIBits, SetPixel and text paint nothing outside
// the clip, which narrows with each call, follows the mapping and comes back with
// RestoreDC.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/gdi/tests/canvas.h"

namespace {

using namespace gdi;
using gdi_test::Art;

// Every painting call as a test paints it: black over a white canvas, 40 x 12 dots.
struct Painter {
  // Shown by SCOPED_TRACE when a comparison fails, since the test body is the same for each
  // painter.
  const char* name;
  // Must blacken the whole 40 x 12 area under the default mapping. Any dot left white is then the
  // work of the clip and not of the painter.
  std::function<void(HDC)> paint;
};

// Also blackens the source canvases of the blits, which start white.
void FillAll(HDC dc) { PatBlt(dc, 0, 0, 40, 12, BLACKNESS); }

const Painter kPainters[] = {
    {"PatBlt", FillAll},
    {"PatBltRects",
     [](HDC dc) {
       // The two bands meet at y = 6, inside the clip rows 2 to 7, so each band is cut on its
       // outer side and a gap between them would show.
       const RECT rects[] = {{0, 0, 40, 6}, {0, 6, 40, 12}};
       const HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_BRUSH));
       PatBltRects(dc, rects, 2, PATCOPY);
       SelectObject(dc, old);
     }},
    {"FillRect",
     [](HDC dc) {
       const RECT all{0, 0, 40, 12};
       FillRect(dc, &all, HBRUSH(GetStockObject(BLACK_BRUSH)));
     }},
    {"BitBlt",
     [](HDC dc) {
       MemoryCanvas black(40, 12);
       FillAll(black.dc());
       BitBlt(dc, 0, 0, 40, 12, black.dc(), 0, 0, SRCCOPY);
     }},
    {"StretchBlt through a scaled mapping",
     [](HDC dc) {
       // Window extent 2 over viewport extent 1 halves coordinates: the logical 40 x 12 source is
       // these 20 x 6 dots. The equal logical sizes in BitBlt therefore become a twofold stretch
       // on the target.
       MemoryCanvas black(20, 6);
       FillAll(black.dc());
       SetMapMode(black.dc(), MM_ANISOTROPIC);
       SetWindowExtEx(black.dc(), 2, 2, nullptr);
       SetViewportExtEx(black.dc(), 1, 1, nullptr);
       BitBlt(dc, 0, 0, 40, 12, black.dc(), 0, 0, SRCCOPY);
     }},
    {"StretchDIBits",
     [](HDC dc) {
       struct {
         BITMAPINFO info;
         // 40 one-bit pixels take 5 bytes, padded to 8 because DIB rows end on 32 bits. The bits
         // stay zero and select colour 0, which is zeroed to black, so the whole image is black.
         uint8_t bits[8 * 12];
       } dib{};
       dib.info.bmiHeader.biWidth = 40;
       dib.info.bmiHeader.biHeight = 12;
       dib.info.bmiHeader.biBitCount = 1;
       dib.info.bmiColors[1] = RGBQUAD{255, 255, 255, 0};
       StretchDIBits(dc, 0, 0, 40, 12, 0, 0, 40, 12, dib.bits, &dib.info, DIB_RGB_COLORS, SRCCOPY);
     }},
    {"SetPixel",
     [](HDC dc) {
       for (int32_t y = 0; y < 12; ++y)
         for (int32_t x = 0; x < 40; ++x) SetPixel(dc, x, y, RGB(0, 0, 0));
     }},
    {"ExtTextOutW opaque",
     [](HDC dc) {
       // With a count of 0 there are no glyphs, so only the opaque rectangle in the background
       // colour paints.
       const RECT all{0, 0, 40, 12};
       SetBkColor(dc, RGB(0, 0, 0));
       ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &all, u"", 0, nullptr);
     }},
};

TEST(Clip, NothingIsPaintedOutsideTheClip) {
  for (const Painter& painter : kPainters) {
    SCOPED_TRACE(painter.name);
    // A fresh canvas for each painter, because a clip can only narrow and the previous marks would
    // hide a missing one.
    MemoryCanvas c(40, 12);
    EXPECT_EQ(IntersectClipRect(c.dc(), 3, 2, 30, 9), SIMPLEREGION);
    EXPECT_EQ(IntersectClipRect(c.dc(), 5, 1, 37, 8), SIMPLEREGION);  // narrows: 5, 2 - 30, 8
    painter.paint(c.dc());
    std::string expected;
    for (int32_t y = 0; y < 12; ++y) {
      for (int32_t x = 0; x < 40; ++x) expected += x >= 5 && x < 30 && y >= 2 && y < 8 ? '#' : '.';
      expected += '\n';
    }
    EXPECT_EQ(Art(c), expected);
  }
}

TEST(Clip, TextGlyphsStopAtTheClip) {
  MemoryCanvas whole(200, 40), clipped(200, 40);
  LOGFONTW font{};
  font.lfHeight = 30;
  const char16_t face[] = u"DejaVu Sans";
  // Twelve units are copied: eleven characters and the terminating zero.
  std::copy(face, face + sizeof face / sizeof face[0], font.lfFaceName);
  const HFONT handle = CreateFontIndirectW(&font);
  for (HDC dc : {whole.dc(), clipped.dc()}) {
    SelectObject(dc, handle);
    SetBkMode(dc, TRANSPARENT);
  }
  // The clip begins right of the text origin at x = 2 and ends at y = 25, above the foot of a
  // 30-high line, so it cuts through glyphs instead of falling between them.
  IntersectClipRect(clipped.dc(), 20, 0, 60, 25);
  ExtTextOutW(whole.dc(), 2, 2, 0, nullptr, u"WWWWWWW", 7, nullptr);
  ExtTextOutW(clipped.dc(), 2, 2, 0, nullptr, u"WWWWWWW", 7, nullptr);
  int32_t inside = 0;
  for (int32_t y = 0; y < 40; ++y) {
    for (int32_t x = 0; x < 200; ++x) {
      const bool in = x >= 20 && x < 60 && y < 25;
      EXPECT_EQ(clipped.Black(x, y), in && whole.Black(x, y)) << x << ", " << y;
      inside += in && whole.Black(x, y) ? 1 : 0;
    }
  }
  // Two blank canvases would also agree, so enough black must lie inside the clip for the
  // comparison to mean something.
  EXPECT_GT(inside, 100);
  SelectObject(whole.dc(), GetStockObject(SYSTEM_FONT));
  SelectObject(clipped.dc(), GetStockObject(SYSTEM_FONT));
  DeleteObject(handle);
}

TEST(Clip, TheClipFollowsTheMappingAndComesBackWithRestoreDC) {
  MemoryCanvas c(40, 12);
  // Saved before the origin and the clip are set, so that one restore undoes both.
  const int32_t saved = SaveDC(c.dc());
  SetViewportOrgEx(c.dc(), 10, 4, nullptr);
  EXPECT_EQ(IntersectClipRect(c.dc(), 0, 0, 5, 3), SIMPLEREGION);  // device 10, 4 - 15, 7
  FillAll(c.dc());
  // The viewport origin moves this to device 30, 24 - 40, 34, which has nothing in common with 10,
  // 4 - 15, 7, so the clip becomes empty.
  EXPECT_EQ(IntersectClipRect(c.dc(), 20, 20, 30, 30), NULLREGION);
  RestoreDC(c.dc(), saved);
  // The row also proves that the origin is back: with 10, 4 still in force it would land on device
  // row 15, below the canvas.
  PatBlt(c.dc(), 0, 11, 40, 1, BLACKNESS);  // unclipped again
  std::string expected;
  for (int32_t y = 0; y < 12; ++y) {
    for (int32_t x = 0; x < 40; ++x) expected += (x >= 10 && x < 15 && y >= 4 && y < 7) || y == 11 ? '#' : '.';
    expected += '\n';
  }
  EXPECT_EQ(Art(c), expected);
  EXPECT_EQ(IntersectClipRect(0, 0, 0, 1, 1), 0);
}

}  // namespace
