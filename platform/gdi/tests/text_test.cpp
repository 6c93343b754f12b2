// Fonts through fontconfig and FreeType, and text layout and output.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gdi/font_cache.h"
#include "platform/gdi/font_resolver.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/tests/canvas.h"

using namespace gdi;
using gdi_test::Art;
using gdi_test::BlackBounds;
using gdi_test::BlackCount;
using gdi_test::BlackSet;

namespace {

// Builds a font description. A positive height asks for the whole cell, a negative one for the
// character height, and escapement counts tenths of a degree.
LOGFONTW Font(const char16_t* face, int32_t height, int32_t weight = FW_NORMAL, bool italic = false,
              bool underline = false, int32_t escapement = 0) {
  LOGFONTW f;
  f.lfHeight = height;
  f.lfWeight = weight;
  f.lfItalic = italic;
  f.lfUnderline = underline;
  f.lfEscapement = escapement;
  // At most 31 units are copied, so a longer name is cut and the last of the 32 places stays free
  // for the terminator.
  for (int i = 0; face[i] && i < 31; ++i) f.lfFaceName[i] = face[i];
  return f;
}

// A font selected into a DC for the scope.
class Selected {
 public:
  // The font is created before the body selects it, and the handle that SelectObject returns is
  // kept for the destructor. The DC must outlive this object, so tests declare the canvas first.
  Selected(HDC dc, const LOGFONTW& f) : dc_(dc), font_(CreateFontIndirectW(&f)) { old_ = SelectObject(dc_, font_); }
  ~Selected() {
    // The old font goes back before the delete, since a font must not be deleted while it is
    // selected.
    SelectObject(dc_, old_);
    DeleteObject(font_);
  }
  HFONT font() const { return font_; }

 private:
  HDC dc_;
  HFONT font_;
  HGDIOBJ old_;
};

// Measures a terminated string, counting its units because the GDI call wants an explicit length.
// The result is in the DC's logical units.
SIZE Extent(HDC dc, const char16_t* text) {
  SIZE s;
  int32_t n = 0;
  while (text[n]) ++n;
  // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that returns
  // void.
  EXPECT_EQ(GetTextExtentPoint32W(dc, text, n, &s), 1);
  return s;
}

// Writes a picture to look at, only when TMPDIR is set. The result is not checked, so a failed
// write does not fail a test.
void SavePng(const MemoryCanvas& c, const char* name) {
  if (const char* dir = std::getenv("TMPDIR")) WriteBitmapPng(c.bitmap(), std::string(dir) + "/" + name, 300, 300);
}

}  // namespace

TEST(Fonts, CellHeightForPositiveAndCharacterHeightForNegative) {
  MemoryCanvas c(10, 10);
  {
    // A positive 41 is the full cell, so ascent and descent add up to it and a line of text
    // measures 41 high.
    Selected s(c.dc(), Font(u"Arial", 41));
    TEXTMETRICW m;
    ASSERT_EQ(GetTextMetricsW(c.dc(), &m), 1);
    EXPECT_EQ(m.tmHeight, 41);
    EXPECT_EQ(m.tmAscent + m.tmDescent, 41);
    EXPECT_GT(m.tmInternalLeading, 0);
    EXPECT_EQ(Extent(c.dc(), u"Hg").cy, 41);
  }
  {
    // A negative 41 is the em, without the internal leading. The cell is the em plus that leading
    // and so comes out taller than 41.
    Selected s(c.dc(), Font(u"Arial", -41));
    TEXTMETRICW m;
    GetTextMetricsW(c.dc(), &m);
    EXPECT_GT(m.tmHeight, 41) << "the em is 41, the cell larger";
    EXPECT_EQ(m.tmHeight - m.tmInternalLeading, 41);
  }
}

TEST(Fonts, FaceNamesResolveThroughAliases) {
  // Liberation fonts answer to the metric-compatible names: same widths as each other's names.
  MemoryCanvas c(10, 10);
  struct Pair {
    const char16_t* alias;
    const char16_t* face;
  };
  // The alias and the real face must give the same width for the same text at the same size.
  for (Pair p : {Pair{u"Arial", u"Liberation Sans"}, Pair{u"Times New Roman", u"Liberation Serif"},
                 Pair{u"Courier New", u"Liberation Mono"}}) {
    SIZE a, b;
    {
      Selected s(c.dc(), Font(p.alias, 50));
      a = Extent(c.dc(), u"The quick brown fox");
    }
    {
      Selected s(c.dc(), Font(p.face, 50));
      b = Extent(c.dc(), u"The quick brown fox");
    }
    EXPECT_EQ(a.cx, b.cx);
    // Rules out two equal but empty measurements.
    EXPECT_GT(a.cx, 100);
  }
  // Courier is fixed pitch.
  Selected s(c.dc(), Font(u"Courier New", 50));
  // Narrow and wide letters take the same room only in a fixed-pitch face, so a proportional
  // substitute would show up here.
  EXPECT_EQ(Extent(c.dc(), u"iiii").cx, Extent(c.dc(), u"MMMM").cx);
  EXPECT_NE(CreateFontIndirectW(nullptr), 1u);
  // A null description yields the zero handle.
  EXPECT_EQ(CreateFontIndirectW(nullptr), 0u);
}

TEST(Fonts, MetafileHeightBecomesDevicePixelsThroughTheMapping) {
  // A 500-unit font in a 5000-unit frame played into 600 pixels is a 60-pixel font.
  HDC recorder = CreateMetaFileW(nullptr);
  SetMapMode(recorder, MM_ANISOTROPIC);
  // The recording sets only the window extent and the player below sets only the viewport extent.
  // Together they scale both axes alike, 600 / 5000 = 150 / 1250 = 0.12, so 500 units become 60
  // pixels and the letters are not distorted.
  SetWindowExtEx(recorder, 5000, 1250, nullptr);
  LOGFONTW f = Font(u"Arial", 500);
  HFONT font = CreateFontIndirectW(&f);
  HGDIOBJ old = SelectObject(recorder, font);
  SetBkMode(recorder, TRANSPARENT);
  TextOutW(recorder, 0, 0, u"HHHH", 4);
  SelectObject(recorder, old);
  // The font is gone before the metafile is closed and played, so playback cannot depend on this
  // handle and has to get the font from the recording.
  DeleteObject(font);
  HMETAFILE metafile = CloseMetaFile(recorder);
  MemoryCanvas played(700, 200);
  SetMapMode(played.dc(), MM_ANISOTROPIC);
  SetViewportExtEx(played.dc(), 600, 150, nullptr);
  PlayMetaFile(played.dc(), metafile);
  // Direct: the same font at 60 pixels.
  MemoryCanvas direct(700, 200);
  {
    Selected s(direct.dc(), Font(u"Arial", 60));
    SetBkMode(direct.dc(), TRANSPARENT);
    TextOutW(direct.dc(), 0, 0, u"HHHH", 4);
  }
  // Guards the comparison below, which two blank canvases would also pass.
  EXPECT_GT(BlackCount(direct), 500);
  EXPECT_EQ(BlackSet(played), BlackSet(direct));
  DeleteMetaFile(metafile);
}

TEST(Text, A41DotArialStringLiesInsideItsCalculatedRectangle) {
  // 10 points at 300 dpi, in a memory DC of a 300-dpi printer as the label canvas has.
  struct NoSink : PrinterPageSink {
    int32_t StartDoc(const std::u16string&) override { return 1; }
    int32_t StartPage() override { return 1; }
    int32_t EndPage(HBITMAP, int32_t, int32_t) override { return 1; }
    int32_t EndDoc() override { return 1; }
    int32_t AbortDoc() override { return 1; }
  };
  PrinterDeviceDesc desc;
  desc.pageWidth = 900;
  desc.pageHeight = 200;
  HDC printer = CreatePrinterDC(desc, std::make_shared<NoSink>());
  ASSERT_EQ(GetDeviceCaps(printer, LOGPIXELSY), 300);
  // The canvas is made compatible with the printer and takes over its 300 dpi, as the next check
  // confirms.
  MemoryCanvas c(900, 200, 1, printer);
  EXPECT_EQ(GetDeviceCaps(c.dc(), LOGPIXELSY), 300);
  Selected s(c.dc(), Font(u"Arial", 41));
  const char16_t* text = u"Tessaly Spruce 300 dpi & gjpqy";
  RECT r{0, 0, 0, 0};
  // DT_CALCRECT draws nothing: it stores the measured right and bottom in r and returns the
  // height.
  const int32_t height = DrawTextW(c.dc(), text, -1, &r, DT_CALCRECT | DT_NOPREFIX | DT_LEFT | DT_TOP);
  EXPECT_EQ(height, 41);
  EXPECT_EQ(r.bottom, 41);
  EXPECT_GT(r.right, 400);
  EXPECT_EQ(r.right, Extent(c.dc(), text).cx);
  // Drawn at an offset so that ink outside the rectangle would show.
  RECT at{50, 50, 50 + r.right, 50 + r.bottom};
  // The target is exactly as large as the measurement, and DT_NOCLIP lets any overhanging ink
  // through so that the bounds below can catch it. With clipping on, the checks would pass
  // whatever was measured.
  EXPECT_EQ(DrawTextW(c.dc(), text, -1, &at, DT_NOPREFIX | DT_LEFT | DT_TOP | DT_NOCLIP), 41);
  SavePng(c, "text_in_rect.png");
  RECT ink = BlackBounds(c);
  EXPECT_GE(ink.left, at.left);
  EXPECT_GE(ink.top, at.top);
  EXPECT_LE(ink.right, at.right);
  EXPECT_LE(ink.bottom, at.bottom);
  EXPECT_GT(ink.bottom - ink.top, 30) << "descenders and capitals span most of the cell";
  EXPECT_GT(BlackCount(c), 2000);
  DeleteDC(printer);
}

TEST(Text, PrefixesAreRemovedUnlessAsked) {
  MemoryCanvas c(10, 10);
  Selected s(c.dc(), Font(u"Arial", 41));
  RECT plain{0, 0, 0, 0}, prefixed{0, 0, 0, 0};
  DrawTextW(c.dc(), u"A&B", -1, &plain, DT_CALCRECT | DT_NOPREFIX);
  DrawTextW(c.dc(), u"A&B", -1, &prefixed, DT_CALCRECT);
  EXPECT_EQ(plain.right, Extent(c.dc(), u"A&B").cx);
  // Without DT_NOPREFIX the ampersand marks the next letter and takes no room itself, so the
  // string measures like "AB".
  EXPECT_EQ(prefixed.right, Extent(c.dc(), u"AB").cx);
}

TEST(Text, BoldIsWiderAndUnderlineAddsALine) {
  MemoryCanvas regular(600, 80), bold(600, 80), underlined(600, 80);
  const char16_t* text = u"Label 12345";
  SIZE regularSize, boldSize;
  {
    Selected s(regular.dc(), Font(u"Arial", 41));
    regularSize = Extent(regular.dc(), text);
    TextOutW(regular.dc(), 10, 10, text, 11);
  }
  {
    Selected s(bold.dc(), Font(u"Arial", 41, FW_BOLD));
    boldSize = Extent(bold.dc(), text);
    TextOutW(bold.dc(), 10, 10, text, 11);
  }
  {
    Selected s(underlined.dc(), Font(u"Arial", 41, FW_NORMAL, false, true));
    TextOutW(underlined.dc(), 10, 10, text, 11);
  }
  EXPECT_GT(boldSize.cx, regularSize.cx);
  // Bold must lay down over a quarter more ink, not just sit in wider cells.
  EXPECT_GT(BlackCount(bold), BlackCount(regular) * 5 / 4);
  // Underline: a full-width run of black below the baseline that the plain text lacks.
  int32_t fullRows = 0;
  for (int y = 0; y < 80; ++y) {
    int run = 0;
    for (int x = 10; x < 10 + regularSize.cx; ++x) run += underlined.Black(x, y) ? 1 : 0;
    // Only a row that is black from the first column of the text to the last counts. Letters leave
    // gaps between them, so only the underline can fill such a row.
    if (run == regularSize.cx) {
      ++fullRows;
      // The cell starts at row 10, so a full row must lie more than 30 dots below its top.
      EXPECT_GT(y, 10 + 30) << "below the baseline";
    }
  }
  EXPECT_GE(fullRows, 1);
  // The underline may only add pixels; each dot of the plain text must still be there.
  for (auto p : BlackSet(regular)) EXPECT_TRUE(underlined.Black(p.first, p.second));
}

TEST(Text, SynthesisedBoldAndItalicWhenTheFaceHasNone) {
  // DejaVu Math TeX Gyre comes in one upright regular style only (and with a tall cell for
  // its operators, hence the character height).
  const LOGFONTW regularFont = Font(u"DejaVu Math TeX Gyre", -41);
  gdi::detail::ResolvedFace face;
  // Resolving can succeed with a substitute face, so the file name is checked as well. The test is
  // skipped when another face answers, because that one might have a real bold or italic.
  if (!gdi::detail::ResolveFace(regularFont, &face) || face.file.find("MathTeXGyre") == std::string::npos) {
    GTEST_SKIP() << "fonts-dejavu-extra is not installed";
  }
  gdi::detail::ResolvedFace boldFace, italicFace;
  ASSERT_TRUE(gdi::detail::ResolveFace(Font(u"DejaVu Math TeX Gyre", -41, FW_BOLD), &boldFace));
  ASSERT_TRUE(gdi::detail::ResolveFace(Font(u"DejaVu Math TeX Gyre", -41, FW_NORMAL, true), &italicFace));
  EXPECT_TRUE(boldFace.synthesizeBold);
  EXPECT_TRUE(italicFace.synthesizeItalic);
  gdi::detail::ResolvedFace liberation;
  // The counter-check: a family with real styles must be used as it is, with neither flag set.
  ASSERT_TRUE(gdi::detail::ResolveFace(Font(u"Arial", 41, FW_BOLD, true), &liberation));
  EXPECT_FALSE(liberation.synthesizeBold) << "Liberation Sans has a real bold italic";
  EXPECT_FALSE(liberation.synthesizeItalic);

  MemoryCanvas upright(400, 80), slanted(400, 80), heavy(400, 80);
  // Draws four capital I's on a common baseline at row 60. Aligning to the baseline keeps the
  // letters on the canvas despite the face's tall cell.
  auto draw = [](MemoryCanvas& c, const LOGFONTW& f) {
    Selected s(c.dc(), f);
    SetTextAlign(c.dc(), TA_BASELINE);
    SetBkMode(c.dc(), TRANSPARENT);
    TextOutW(c.dc(), 10, 60, u"IIII", 4);
    return Extent(c.dc(), u"IIII");
  };
  const SIZE regularSize = draw(upright, regularFont);
  draw(slanted, Font(u"DejaVu Math TeX Gyre", -41, FW_NORMAL, true));
  const SIZE boldSize = draw(heavy, Font(u"DejaVu Math TeX Gyre", -41, FW_BOLD));
  EXPECT_GT(boldSize.cx, regularSize.cx);
  EXPECT_GT(BlackCount(heavy), BlackCount(upright) * 5 / 4);
  // The top rows of a slanted I sit further right than its bottom rows.
  auto firstInk = [](const MemoryCanvas& c, int y) {
    for (int x = 0; x < c.width(); ++x)
      if (c.Black(x, y)) return x;
    return -1;
  };
  const RECT ink = BlackBounds(slanted);
  // Both rows are taken one in from the ends of the ink, where rounding could distort the edge.
  // The bottom is exclusive, so bottom - 2 is the last row but one.
  EXPECT_GT(firstInk(slanted, ink.top + 1) - firstInk(slanted, ink.bottom - 2), 3);
  const RECT straight = BlackBounds(upright);
  // The same measurement on the upright letters gives no offset, so the shift above comes from the
  // slant and not from the letter's shape.
  EXPECT_EQ(firstInk(upright, straight.top + 1), firstInk(upright, straight.bottom - 2));
}

TEST(Text, EscapementTurnsTheText) {
  const char16_t* text = u"ABCDEFG";
  MemoryCanvas flat(400, 400);
  SIZE size;
  {
    Selected s(flat.dc(), Font(u"Arial", 41));
    size = Extent(flat.dc(), text);
    SetBkMode(flat.dc(), TRANSPARENT);
    TextOutW(flat.dc(), 200, 200, text, 7);
  }
  const RECT f = BlackBounds(flat);
  struct Case {
    int32_t escapement;
    bool tall;
  };
  // Quarter turns only. They carry whole pixels onto whole pixels, so the number of black dots
  // must not change and width and height simply change places at 900 and 2700.
  for (Case k : {Case{900, true}, Case{1800, false}, Case{2700, true}}) {
    MemoryCanvas turned(400, 400);
    Selected s(turned.dc(), Font(u"Arial", 41, FW_NORMAL, false, false, k.escapement));
    SetBkMode(turned.dc(), TRANSPARENT);
    TextOutW(turned.dc(), 200, 200, text, 7);
    const RECT t = BlackBounds(turned);
    EXPECT_EQ(BlackCount(turned), BlackCount(flat)) << k.escapement;
    if (k.tall) {
      EXPECT_EQ(t.bottom - t.top, f.right - f.left) << k.escapement;
      EXPECT_EQ(t.right - t.left, f.bottom - f.top) << k.escapement;
    }
    // The text runs away from the reference point in the turned direction.
    switch (k.escapement) {
      // Turned 90 degrees counter-clockwise, the text climbs from (200, 200) and its downward
      // direction points right, so the ink lies above and to the right of the point.
      case 900:
        EXPECT_LE(t.bottom, 200);
        EXPECT_GE(t.left, 200);
        break;
      // Upside down: the text runs left and its cell rises above the point.
      case 1800:
        EXPECT_LE(t.right, 200);
        EXPECT_LE(t.bottom, 200);
        break;
      // At 270 degrees the text runs down and its cell extends to the left.
      default:
        EXPECT_GE(t.top, 200);
        EXPECT_LE(t.right, 200);
        break;
    }
  }
}

TEST(Text, TwoLinesAreTallerThanOne) {
  MemoryCanvas c(10, 10);
  Selected s(c.dc(), Font(u"Arial", 41));
  // A carriage return with a line feed counts as one break, and either one alone does too. Each
  // string therefore gives two lines of 41, 82 in all and not 123.
  for (const char16_t* twoLines : {u"first\r\nsecond", u"first\nsecond", u"first\rsecond"}) {
    RECT one{0, 0, 0, 0}, two{0, 0, 0, 0};
    DrawTextW(c.dc(), u"second", -1, &one, DT_CALCRECT | DT_NOPREFIX);
    EXPECT_EQ(DrawTextW(c.dc(), twoLines, -1, &two, DT_CALCRECT | DT_NOPREFIX), 82);
    EXPECT_EQ(two.bottom, 2 * one.bottom);
    EXPECT_EQ(two.right, one.right) << "the wider line";
  }
  // One line for the extent, breaks measured as characters.
  EXPECT_EQ(Extent(c.dc(), u"first\r\nsecond").cy, 41);
  EXPECT_GT(Extent(c.dc(), u"first\r\nsecond").cx, Extent(c.dc(), u"firstsecond").cx - 1);
}

TEST(Text, AlignmentAroundTheReferencePoint) {
  const char16_t* text = u"Centre";
  for (UINT align : {TA_LEFT, TA_CENTER, TA_RIGHT}) {
    MemoryCanvas c(600, 100);
    Selected s(c.dc(), Font(u"Arial", 41));
    SIZE size = Extent(c.dc(), text);
    SetTextAlign(c.dc(), align | TA_TOP);
    // The opaque background fills the whole cell, so in black it shows the cell's exact box, which
    // glyph ink alone would not reach.
    SetBkMode(c.dc(), OPAQUE);
    SetBkColor(c.dc(), RGB(0, 0, 0));  // opaque black box: exactly the text cell
    TextOutW(c.dc(), 300, 20, text, 6);
    const RECT b = BlackBounds(c);
    // Half the width is rounded down: a cell 101 wide centred on 300 would start at 250 and end at
    // 351.
    const int32_t left = align == TA_LEFT ? 300 : (align == TA_RIGHT ? 300 - size.cx : 300 - size.cx / 2);
    EXPECT_EQ(b.left, left) << align;
    EXPECT_EQ(b.right, left + size.cx) << align;
    EXPECT_EQ(b.top, 20);
    EXPECT_EQ(b.bottom, 61);
  }
}

TEST(Text, ClippingOpaqueRectangleAndTransparentBackground) {
  MemoryCanvas clipped(400, 100), free(400, 100);
  for (MemoryCanvas* c : {&clipped, &free}) {
    Selected s(c->dc(), Font(u"Arial", 41));
    SetBkMode(c->dc(), TRANSPARENT);
    RECT box{20, 20, 60, 50};
    // The two canvases get the same call except for ETO_CLIPPED. The second shows that the text
    // really is wider than the box, so the limits checked on the first mean something.
    ExtTextOutW(c->dc(), 20, 20, c == &clipped ? ETO_CLIPPED : 0, &box, u"WWWWWW", 6, nullptr);
  }
  const RECT cb = BlackBounds(clipped);
  EXPECT_GE(cb.left, 20);
  EXPECT_LE(cb.right, 60);
  EXPECT_LE(cb.bottom, 50);
  EXPECT_GT(BlackBounds(free).right, 100);
  // ETO_OPAQUE fills the rectangle with the background colour.
  MemoryCanvas opaque(100, 60);
  Selected s(opaque.dc(), Font(u"Arial", 20));
  SetBkColor(opaque.dc(), RGB(0, 0, 0));
  RECT box{5, 5, 95, 55};
  // The fill does not depend on there being text: an empty string still paints the full 90 x 50
  // box, with right and bottom exclusive.
  ExtTextOutW(opaque.dc(), 10, 10, ETO_OPAQUE, &box, u"", 0, nullptr);
  EXPECT_EQ(BlackCount(opaque), 90 * 50);
  // A null string with a count is refused, and so is a negative count. TextOutW has no "up to the
  // terminator" length as DrawTextW does with -1.
  EXPECT_EQ(ExtTextOutW(opaque.dc(), 0, 0, 0, nullptr, nullptr, 3, nullptr), 0);
  EXPECT_EQ(TextOutW(opaque.dc(), 0, 0, u"x", -1), 0);
}

TEST(Text, TextBitmapAtPrinterResolutionCombinedWithSrcAnd) {
  // The label library's pattern: measure, render black on white, AND onto the canvas.
  MemoryCanvas canvas(956, 283);
  // One dot is enough for measuring; the bitmap that is drawn on is made once the size is known
  // and then selected into the same DC.
  MemoryCanvas scratch(1, 1, 1, canvas.dc());
  Selected s(scratch.dc(), Font(u"Arial", 41));
  RECT r{0, 0, 0, 0};
  DrawTextW(scratch.dc(), u"Line one\r\nLine two", -1, &r, DT_CALCRECT | DT_NOPREFIX);
  HBITMAP text = CreateBitmap(r.right, r.bottom, 1, 1, nullptr);
  HGDIOBJ first = SelectObject(scratch.dc(), text);
  DrawTextW(scratch.dc(), u"Line one\r\nLine two", -1, &r, DT_NOPREFIX | DT_LEFT | DT_TOP);
  // Under AND a white source dot leaves the canvas alone and a black one turns it black, so the
  // text's background erases nothing. The size given is larger than the source bitmap, yet no
  // black may appear below the text's two lines, row 50 + 82.
  BitBlt(canvas.dc(), 100, 50, 956, 283, scratch.dc(), 0, 0, SRCAND);
  // The first bitmap goes back into the DC so that the text bitmap is free to be deleted.
  SelectObject(scratch.dc(), first);
  DeleteObject(text);
  const RECT ink = BlackBounds(canvas);
  EXPECT_GE(ink.left, 100);
  EXPECT_GE(ink.top, 50);
  EXPECT_LE(ink.bottom, 50 + 82);
  EXPECT_GT(ink.bottom, 50 + 41) << "two lines";
  SavePng(canvas, "label_text.png");
}

TEST(Text, DrawTextAlignsEachLineInItsRectangle) {
  struct Case {
    UINT format;
    int32_t expectedLeft;  // of the widest line's cell, for a 41-dot font
  };
  MemoryCanvas probe(10, 10);
  int32_t width;
  {
    Selected s(probe.dc(), Font(u"Arial", 41));
    width = Extent(probe.dc(), u"Wide line").cx;
  }
  // The rectangle spans columns 100 to 400. The line's cell starts at its left edge, has half the
  // spare width on each side, or ends at column 400.
  for (Case k : {Case{DT_LEFT, 100}, Case{DT_CENTER, 100 + (300 - width) / 2}, Case{DT_RIGHT, 400 - width}}) {
    MemoryCanvas c(500, 200);
    Selected s(c.dc(), Font(u"Arial", 41));
    SetBkColor(c.dc(), RGB(0, 0, 0));  // the opaque cells show where each line went
    RECT r{100, 20, 400, 180};
    EXPECT_EQ(DrawTextW(c.dc(), u"Wide line\nx", -1, &r, k.format | DT_NOPREFIX), 82);
    int32_t first = -1, last = -1;
    for (int x = 0; x < 500; ++x) {
      // Row 30 crosses the first line only, which occupies rows 20 to 60. The first and last black
      // columns are therefore the edges of the wide line's cell, and the short line has no part in
      // them.
      if (c.Black(x, 30)) {
        if (first < 0) first = x;
        last = x;
      }
    }
    EXPECT_EQ(first, k.expectedLeft) << k.format;
    EXPECT_EQ(last + 1, k.expectedLeft + width) << k.format;
    // Row 102 is the first one below two lines of 41 that start at row 20.
    EXPECT_FALSE(c.Black(250, 20 + 82)) << "two lines only";
  }
}

TEST(Text, ColourTargetsTakeTheTextAndBackgroundColours) {
  MemoryCanvas c(200, 60, 24);
  Selected s(c.dc(), Font(u"Arial", 41));
  SetTextColor(c.dc(), RGB(200, 0, 0));
  SetBkColor(c.dc(), RGB(0, 0, 220));
  TextOutW(c.dc(), 5, 5, u"H", 1);
  const SIZE size = Extent(c.dc(), u"H");
  int red = 0, blue = 0, other = 0;
  for (int y = 5; y < 5 + size.cy; ++y) {
    for (int x = 5; x < 5 + size.cx; ++x) {
      const COLORREF p = GetPixel(c.dc(), x, y);
      red += p == RGB(200, 0, 0);
      blue += p == RGB(0, 0, 220);
      // Anything that is neither exact colour counts here. The expected zero means that glyph
      // edges are not blended, even on a colour bitmap.
      other += p != RGB(200, 0, 0) && p != RGB(0, 0, 220);
    }
  }
  EXPECT_GT(red, 100);
  // The strokes of an H cover less of the cell than the background around them.
  EXPECT_GT(blue, red);
  EXPECT_EQ(other, 0);
  EXPECT_EQ(GetPixel(c.dc(), 5 + size.cx, 5), RGB(255, 255, 255)) << "nothing beyond the cell";
}

TEST(Text, CallerAdvancesPlaceEachCharacter) {
  MemoryCanvas spaced(400, 60), natural(400, 60);
  // Each advance is the distance to the next character, so from x = 10 the letters start at 10,
  // 110 and 210. The last advance has no character after it and moves no ink.
  const int32_t dx[] = {100, 100, 100};
  SIZE size;
  for (MemoryCanvas* c : {&spaced, &natural}) {
    Selected s(c->dc(), Font(u"Arial", 41));
    size = Extent(c->dc(), u"III");
    SetBkMode(c->dc(), TRANSPARENT);
    ExtTextOutW(c->dc(), 10, 5, 0, nullptr, u"III", 3, c == &spaced ? dx : nullptr);
  }
  // Spacing moves the glyphs without changing them, so the amount of ink stays the same.
  EXPECT_EQ(BlackCount(spaced), BlackCount(natural));
  EXPECT_GE(BlackBounds(spaced).right, 210) << "the third I starts 200 dots in";
  EXPECT_LT(BlackBounds(natural).right, 10 + size.cx + 2);
}

TEST(Text, ALineDrawnAgainIsTheSameAndDiffersFromEveryVariant) {
  // Each variant differs in one thing: face, size, weight, slant, underline, turn, spacing
  // or text. Drawn twice in a row and again after all the others, it must repeat its
  // pixels; no two variants may look alike.
  struct Variant {
    LOGFONTW font;
    const char16_t* text;
    bool spaced;
  };
  // The first entry is the base and each of the others changes one thing in it. Keep that when
  // adding one, so that a clash points at a single property.
  const Variant variants[] = {
      {Font(u"Arial", 40), u"400638", false},
      {Font(u"Arial", 40), u"400639", false},
      {Font(u"Arial", 40), u"400638", true},
      {Font(u"Arial", 41), u"400638", false},
      {Font(u"Arial", 40, FW_BOLD), u"400638", false},
      {Font(u"Arial", 40, FW_NORMAL, true), u"400638", false},
      {Font(u"Arial", 40, FW_NORMAL, false, true), u"400638", false},
      {Font(u"Arial", 40, FW_NORMAL, false, false, 900), u"400638", false},
      {Font(u"Times New Roman", 40), u"400638", false},
  };
  // One advance for each of the six characters. They are uneven, so the spaced line cannot match
  // the natural spacing of equally wide digits.
  const int32_t advances[] = {25, 27, 24, 30, 25, 26};
  auto draw = [&](const Variant& v) {
    MemoryCanvas c(200, 200);
    Selected s(c.dc(), v.font);
    EXPECT_EQ(ExtTextOutW(c.dc(), 30, 60, 0, nullptr, v.text, 6, v.spaced ? advances : nullptr), 1);
    return Art(c);
  };
  std::vector<std::string> first;
  for (const Variant& v : variants) {
    first.push_back(draw(v));
    // The second drawing follows at once, and the loop below repeats each variant after all the
    // others. This catches anything kept from one line and wrongly used for another.
    EXPECT_EQ(draw(v), first.back());
  }
  for (size_t i = 0; i < std::size(variants); ++i) {
    EXPECT_EQ(draw(variants[i]), first[i]) << "variant " << i;
    // Compares each pair once.
    for (size_t j = 0; j < i; ++j) EXPECT_NE(first[i], first[j]) << "variants " << j << " and " << i;
  }
}

TEST(Text, MetricsAndExtentsComeBackInLogicalUnits) {
  MemoryCanvas c(10, 10);
  SetMapMode(c.dc(), MM_ANISOTROPIC);
  SetWindowExtEx(c.dc(), 100, 100, nullptr);
  SetViewportExtEx(c.dc(), 300, 300, nullptr);  // three device pixels per logical unit
  Selected s(c.dc(), Font(u"Arial", 20));      // 60 pixels on the device
  TEXTMETRICW m;
  GetTextMetricsW(c.dc(), &m);
  // The font is 60 pixels high on the device, but the metrics are converted back, so the caller
  // gets the 20 it asked for.
  EXPECT_EQ(m.tmHeight, 20);
  const SIZE logical = Extent(c.dc(), u"Measure");
  MemoryCanvas device(10, 10);
  Selected d(device.dc(), Font(u"Arial", 60));
  const SIZE pixels = Extent(device.dc(), u"Measure");
  EXPECT_EQ(logical.cy, 20);
  // A width rounded to a whole unit can be half a unit off, which is 1.5 device pixels at this
  // scale; hence the tolerance of 2.
  EXPECT_NEAR(logical.cx * 3, pixels.cx, 2);
}

// 600 distinct CJK glyphs at 1000 pixels (about 75 MiB of images) stay within the cache's
// default budget of 32 MiB, and deleting the font, the last of its face, gives them back.
TEST(FontCache, GlyphsStayWithinTheBudgetAndGoWithTheirFont) {
  // The check allows one glyph above the budget. At 1000 pixels a glyph of one byte per dot takes
  // about 1,000,000 bytes, just under this 1 MiB.
  constexpr size_t kBudget = size_t(32) << 20, kLargestGlyph = size_t(1) << 20;
  MemoryCanvas c(1200, 1200);
  const LOGFONTW description = Font(u"Arial", 1000);  // the Chinese from a fallback face
  // Made by hand and not through Selected, because the font has to be deleted in the middle of the
  // test and the cache looked at afterwards.
  const HFONT font = CreateFontIndirectW(&description);
  ASSERT_NE(font, 0u);
  const HGDIOBJ old = SelectObject(c.dc(), font);
  size_t largest = 0;
  for (char16_t ch = 0x4E00; ch < 0x4E00 + 600; ++ch) {
    ASSERT_EQ(TextOutW(c.dc(), 0, 0, &ch, 1), 1);
    // The peak is recorded after each glyph, since the final size alone would hide a moment when
    // the cache grew too far and shrank again.
    largest = std::max(largest, detail::FontCacheBytes());
  }
  EXPECT_GT(largest, kBudget / 4);  // the glyphs were kept, up to the budget
  EXPECT_LE(largest, kBudget + kLargestGlyph);
  SelectObject(c.dc(), old);
  ASSERT_EQ(DeleteObject(font), 1);
  // Under 1 MiB and not exactly zero, which leaves room for small entries that do not belong to
  // this font.
  EXPECT_LT(detail::FontCacheBytes(), size_t(1) << 20);
}
