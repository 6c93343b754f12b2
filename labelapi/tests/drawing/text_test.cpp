// Fonts and text through the exports, on file printers the test configures.

#include <string>

#include "labelapi/drawing/fonts.h"
#include "labelapi/state/library_app.h"
#include "testsupport/loaded_library.h"
#include "testsupport/drawing_fixture.h"

namespace {

// Checks fonts and text from two sides. A font is read back both from its stored description and
// from its metrics once selected into the printer's device context. Drawing results are compared
// as whole canvas images, so an expectation is usually another drawing, or an image computed dot
// by dot, and not a list of positions. The tests share the application's font list and the one
// printer, so each begins with its own StartLabel or checks the state before it.
class Text : public DrawingFixture {
 protected:
  void TearDown() override {
    // Fonts survive NoxClosePrinter, so one left by a test would stay in the application's list
    // and upset the next test that compares Handles(). They go before the base class tears down
    // the rest.
    for (NOX_HFONT font : nox::App().m_fonts.Handles()) NoxDeleteFont(font);
    DrawingFixture::TearDown();
  }
  static gdi::LOGFONTW LogFontOf(NOX_HFONT font) {
    gdi::LOGFONTW description;
    // GetObjectW answers the number of bytes it filled in. The full size shows that the handle is
    // a font and that the whole description was read.
    EXPECT_EQ(gdi::GetObjectW(font, sizeof description, &description), int32_t(sizeof description));
    return description;
  }
  // The metrics of the font as realised on the printer device context.
  static gdi::TEXTMETRICW MetricsOf(NOX_HFONT font) {
    gdi::TEXTMETRICW metrics;
    gdi::HDC dc = ThePrinter().GetPrinterDC();
    gdi::HGDIOBJ previous = gdi::SelectObject(dc, font);
    EXPECT_NE(gdi::GetTextMetricsW(dc, &metrics), 0);
    // The printer context is shared with the library, so the object that was selected before is
    // put back once the metrics are read.
    gdi::SelectObject(dc, previous);
    return metrics;
  }
  // What drawing text alone at (x, y) leaves on a white canvas.
  static Dots Drawn(int32_t x, int32_t y, NOX_HFONT font, const char16_t* text) {
    // Drawing only adds black, so without the clear the returned dots would also hold whatever
    // earlier calls drew.
    ClearCanvas();
    EXPECT_EQ(NoxDrawTextXYW(x, y, font, text), 1) << NoxGetErrorCode();
    return Canvas();
  }
};

TEST_F(Text, FontHeightIsTheSizeAtThePrintersResolution) {
  struct Case {
    const char16_t* printer;
    int32_t size;
    int32_t height;
  };
  // The heights are size * dpi / 72, cut to whole dots: 10 * 300 / 72 = 41.67 gives 41, 12 points
  // give exactly 50, and at 203 dpi 10 points give 28.19, so 28, and 7 points give 19.7, so 19.
  // Rounding to the nearest dot would give 42 and 20 and fail two of the cases.
  for (const Case& c : {Case{u"NOX Label Preview", 10, 41}, Case{u"NOX Label Preview", 12, 50},
                        Case{u"NOX Desk 203", 10, 28}, Case{u"NOX Desk 203", 7, 19}}) {
    SCOPED_TRACE(testing::Message() << c.size << " pt");
    StartLabel(c.printer);
    NOX_HFONT font = NoxCreateFontW(u"Arial", c.size, 0);
    ASSERT_NE(font, 0u);
    EXPECT_EQ(NoxGetErrorCode(), 0);
    EXPECT_EQ(LogFontOf(font).lfHeight, c.height);
    EXPECT_EQ(MetricsOf(font).tmHeight, c.height);  // a positive height is the cell height
    EXPECT_EQ(NoxGetTextHeightW(font, u"Ag"), c.height);
    EXPECT_NE(NoxDeleteFont(font), 0);
  }
}

TEST_F(Text, AttributesGiveWeightItalicAndUnderline) {
  StartLabel();
  struct Case {
    int32_t attributes;
    int32_t weight;
    bool italic, underline;
  };
  // Bit 1 makes the weight 700 instead of 400, bit 2 is italic and bit 4 is underline, so 7 sets
  // all three. The bits 8 and 16 must change nothing: 8 alone gives a plain font and 4 | 16 only
  // the underline.
  for (const Case& c : {Case{7, 700, true, true}, Case{8, 400, false, false}, Case{1, 700, false, false},
                        Case{2, 400, true, false}, Case{4 | 16, 400, false, true}}) {
    SCOPED_TRACE(c.attributes);
    NOX_HFONT font = NoxCreateFontW(u"Arial", 10, c.attributes);
    ASSERT_NE(font, 0u);
    gdi::LOGFONTW description = LogFontOf(font);
    EXPECT_EQ(description.lfWeight, c.weight);
    EXPECT_EQ(description.lfItalic != 0, c.italic);
    EXPECT_EQ(description.lfUnderline != 0, c.underline);
    // An OR of the fields is 0 only when each of them is 0, so one check covers all three.
    EXPECT_EQ(description.lfWidth | description.lfEscapement | description.lfOrientation, 0);
    EXPECT_EQ(description.lfStrikeOut | description.lfCharSet | description.lfQuality, 0);
    gdi::TEXTMETRICW metrics = MetricsOf(font);
    EXPECT_EQ(metrics.tmWeight, c.weight);
    EXPECT_EQ(metrics.tmItalic != 0, c.italic);
    EXPECT_EQ(metrics.tmUnderlined != 0, c.underline);
  }
}

TEST_F(Text, FaceNamesAreCutTo31CharactersAndNarrowNamesConverted) {
  StartLabel();
  // The name has 40 characters. A LOGFONTW face name has 32 elements including the terminating
  // zero, which leaves 31 characters and ends the name in "Obli".
  NOX_HFONT font = NoxCreateFont("DejaVu Sans Condensed Bold Oblique Extra", 10, 0);
  ASSERT_NE(font, 0u);
  EXPECT_EQ(std::u16string(LogFontOf(font).lfFaceName), u"DejaVu Sans Condensed Bold Obli");
  // The cut to 31 does not help here: a narrow string of 300 characters already fails in the
  // conversion to wide, so no font is made and the code is -2.
  std::string tooLong(300, 'A');
  EXPECT_EQ(NoxCreateFont(tooLong.c_str(), 10, 0), 0u);
  EXPECT_EQ(NoxGetErrorCode(), -2);
}

TEST_F(Text, FontsNeedAnOpenPrinterAndOutliveIt) {
  EXPECT_EQ(NoxCreateFontW(u"Arial", 10, 0), 0u);
  EXPECT_EQ(NoxGetErrorCode(), -1);
  StartLabel();
  NOX_HFONT first = NoxCreateFontW(u"Arial", 10, 0);
  NOX_HFONT second = NoxCreateFont("Courier New", 10, 1);
  ASSERT_NE(first, 0u);
  ASSERT_NE(second, 0u);
  EXPECT_EQ(nox::App().m_fonts.Handles(), (std::vector<NOX_HFONT>{second, first}));  // newest first
  NoxClosePrinter();
  // The font is still in the list, but measuring needs the printer. The answer is therefore -1 for
  // the missing printer and not -4 for a bad font.
  EXPECT_EQ(NoxGetTextWidthW(first, u"x"), 0);
  EXPECT_EQ(NoxGetErrorCode(), -1);
  EXPECT_EQ(nox::App().m_fonts.Handles().size(), 2u);
  StartLabel();
  EXPECT_GT(NoxGetTextWidthW(first, u"x"), 0);
  EXPECT_NE(NoxDeleteFont(first), 0);
  EXPECT_EQ(nox::App().m_fonts.Handles(), (std::vector<NOX_HFONT>{second}));
}

TEST_F(Text, ADeletedHandleIsRefusedAndDeletingItAgainAnswersZero) {
  NoxDebugMode(nox::DEBUG_LOG);
  StartLabel();
  NOX_HFONT font = NoxCreateFontW(u"Arial", 10, 0);
  ASSERT_NE(font, 0u);
  EXPECT_NE(NoxDeleteFont(font), 0);
  EXPECT_EQ(NoxGetErrorCode(), 0);

  EXPECT_EQ(NoxDrawTextXYW(0, 0, font, u"x"), 0);
  EXPECT_EQ(NoxGetErrorCode(), -4);
  EXPECT_EQ(NoxDrawTextXY(0, 0, font, "x"), 0);
  EXPECT_EQ(NoxGetErrorCode(), -4);
  EXPECT_EQ(NoxGetTextWidthW(font, u"x"), 0);
  EXPECT_EQ(NoxGetErrorCode(), -4);
  EXPECT_EQ(NoxGetTextHeight(font, "x"), 0);
  EXPECT_EQ(NoxGetErrorCode(), -4);
  EXPECT_EQ(Canvas().Count(), 0);

  // Unlike the calls above, deleting a stale handle is no error: the -4 left by the previous call
  // is reset to 0, and only the return value and a debug line tell that nothing was deleted.
  EXPECT_EQ(NoxDeleteFont(font), 0);
  EXPECT_EQ(NoxGetErrorCode(), 0);
  char hex[32];
  std::snprintf(hex, sizeof hex, "0x%016X", font);
  // The wide and the narrow call both log under the name without the W, which gives two lines.
  // Width and height were asked once each, in one form only, and give one line each.
  EXPECT_EQ(LinesWith(std::string("NoxDrawTextXY: hFont ") + hex + " is invalid.").size(), 2u);
  EXPECT_EQ(LinesWith(std::string("NoxGetTextWidth: hFont ") + hex + " is invalid.").size(), 1u);
  EXPECT_EQ(LinesWith(std::string("NoxGetTextHeight: hFont ") + hex + " is invalid.").size(), 1u);
  const auto deleted = LinesWith(std::string("Debug: NoxDeleteFont: hFont ") + hex + " is invalid.");
  ASSERT_EQ(deleted.size(), 1u);
  EXPECT_NE(deleted[0].find(" - NoxApi7x("), std::string::npos);
}

TEST_F(Text, DeletingAHandleThatIsNoFontLeavesTheObjectAlone) {
  StartLabel();
  // Both handles are in use by the label. Had either been deleted, the line drawn below could not
  // leave its 10 dots on the canvas.
  const gdi::HBITMAP canvas = ThePrinter().Label().CanvasBitmap();
  EXPECT_EQ(NoxDeleteFont(canvas), 0);
  EXPECT_EQ(NoxDeleteFont(ThePrinter().TargetDC()), 0);
  EXPECT_EQ(gdi::GetObjectType(canvas), gdi::OBJ_BITMAP);
  EXPECT_EQ(NoxDrawLine(0, 0, 10, 0, 1), 1);
  EXPECT_EQ(Canvas().Count(), 10);
  // A font the list does not know is still a font: it is deleted.
  gdi::LOGFONTW description = nox::LabelLogFont(u"Arial", 10, 0, 300);
  gdi::HFONT own = gdi::CreateFontIndirectW(&description);
  ASSERT_NE(own, 0u);
  EXPECT_NE(NoxDeleteFont(own), 0);
  EXPECT_EQ(gdi::GetObjectType(own), 0u);
}

TEST_F(Text, MeasuringTakesTheTextAsOneLine) {
  StartLabel();
  NOX_HFONT font = NoxCreateFontW(u"Arial", 10, 0);
  const int32_t lineHeight = NoxGetTextHeightW(font, u"AB");
  EXPECT_EQ(lineHeight, 41);
  // A line break adds no height, so this is the height of one line whatever the text holds.
  // LineBreaksDrawLinesBelowEachOther uses it as the distance between lines.
  EXPECT_EQ(NoxGetTextHeightW(font, u"AB\r\nCD"), lineHeight);
  EXPECT_GT(NoxGetTextWidthW(font, u"ABCD"), NoxGetTextWidthW(font, u"AB"));
  EXPECT_GE(NoxGetTextWidthW(font, u"AB\r\nCD"), NoxGetTextWidthW(font, u"ABCD"));
  EXPECT_EQ(NoxGetTextWidthW(font, u""), 0);
  // Empty and null texts measure 0 with the code at 0, so a caller can tell them from a failure
  // only by the code.
  EXPECT_EQ(NoxGetTextWidthW(font, nullptr), 0);
  EXPECT_EQ(NoxGetErrorCode(), 0);
  // The narrow forms read the ANSI code page (Windows-1252).
  EXPECT_EQ(NoxGetTextWidth(font, "Gr\xF6\xDF" "e"), NoxGetTextWidthW(font, u"Größe"));
  // The literal is split because a hex escape takes every hex digit that follows: written in one
  // piece, the 'e' would become part of the escape after \xDF.
  EXPECT_EQ(NoxGetTextHeight(font, "Gr\xF6\xDF" "e"), lineHeight);
  EXPECT_EQ(NoxGetTextWidth(font, std::string(300, 'x').c_str()), 0);
  EXPECT_EQ(NoxGetErrorCode(), -2);
}

TEST_F(Text, DrawingNeedsAPrinterALabelAndAFont) {
  // The font handle 0 is bad as well, but the missing printer is found first. The rest of the test
  // removes one obstacle at a time: printer, label, font, and last the text.
  EXPECT_EQ(NoxDrawTextXYW(0, 0, 0, u"x"), 0);
  EXPECT_EQ(NoxGetErrorCode(), -1);
  ASSERT_EQ(NoxOpenPrinterW(u"NOX Label Preview", 1, 1), 1);
  NOX_HFONT font = NoxCreateFontW(u"Arial", 10, 0);
  EXPECT_EQ(NoxDrawTextXYW(0, 0, font, u"x"), 0);  // no NoxStartLabel yet
  EXPECT_EQ(NoxGetErrorCode(), -1);
  ASSERT_EQ(NoxStartLabel(), 1);
  EXPECT_EQ(NoxDrawTextXYW(0, 0, 12345, u"x"), 0);
  EXPECT_EQ(NoxGetErrorCode(), -4);
  EXPECT_EQ(NoxDrawTextXYW(0, 0, font, u""), 1);
  EXPECT_EQ(NoxDrawTextXYW(0, 0, font, nullptr), 1);
  EXPECT_EQ(NoxDrawTextXY(0, 0, font, std::string(300, 'x').c_str()), 0);
  EXPECT_EQ(NoxGetErrorCode(), -2);
  EXPECT_EQ(Canvas().Count(), 0);
}

TEST_F(Text, NegativeXCentresAndWideTextStartsAtZero) {
  StartLabel();
  NOX_HFONT font = NoxCreateFontW(u"Arial", 10, 0);
  const Dots atZero = Drawn(0, 20, font, u"Centre");
  const Dots centred = Drawn(-1, 20, font, u"Centre");
  const int32_t width = NoxGetTextWidthW(font, u"Centre");
  ASSERT_GT(atZero.Count(), 0);
  // Centring puts the left edge at half of the space left over. Comparing the two drawings cancels
  // the blank columns before the first black dot, which Bounds() does not include.
  EXPECT_EQ(centred.Bounds().left - atZero.Bounds().left, (kCanvasWidth - width) / 2);
  EXPECT_EQ(centred.Bounds().top, atZero.Bounds().top);
  EXPECT_EQ(centred.Count(), atZero.Count());

  const char16_t* wide = u"Far too wide for this label, really";
  ASSERT_GT(NoxGetTextWidthW(font, wide), kCanvasWidth);
  // The space left over is negative here, and half of it would push the start of the text off the
  // left edge. The text starts at 0 instead and loses its end.
  EXPECT_EQ(Drawn(-1, 20, font, wide), Drawn(0, 20, font, wide));
  // A negative y is 0.
  EXPECT_EQ(Drawn(10, -50, font, u"Top"), Drawn(10, 0, font, u"Top"));
}

TEST_F(Text, LineBreaksDrawLinesBelowEachOther) {
  StartLabel();
  NOX_HFONT font = NoxCreateFontW(u"Arial", 10, 0);
  const int32_t lineHeight = NoxGetTextHeightW(font, u"AB\r\nCD");
  const Dots twoLines = Drawn(5, 5, font, u"AB\r\nCD");
  ClearCanvas();
  ASSERT_EQ(NoxDrawTextXYW(5, 5, font, u"AB"), 1);
  ASSERT_EQ(NoxDrawTextXYW(5, 5 + lineHeight, font, u"CD"), 1);
  EXPECT_EQ(twoLines, Canvas());
  // Guards the comparison above: two canvases that both lacked the second line would be equal too.
  EXPECT_GT(twoLines.CountIn(0, 5 + lineHeight, kCanvasWidth, 5 + 2 * lineHeight), 0);
}

TEST_F(Text, TheAmpersandIsAnOrdinaryCharacter) {
  StartLabel();
  NOX_HFONT font = NoxCreateFontW(u"Arial", 10, 0);
  // Win32 text drawing can take an ampersand as a mark that underlines the next character. Here it
  // has to add dots of its own, and the row 41, the first below a 10 point line, has to stay
  // white.
  const Dots plain = Drawn(0, 0, font, u"A");
  const Dots withAmpersand = Drawn(0, 0, font, u"&A");
  EXPECT_GT(withAmpersand.Count(), plain.Count());
  EXPECT_EQ(withAmpersand.CountIn(0, 41, kCanvasWidth, kCanvasHeight), 0);  // no underline below the line
}

TEST_F(Text, RotationTurnsTheTextAboutItsTopLeftCorner) {
  StartLabel();
  NOX_HFONT font = NoxCreateFontW(u"Arial", 10, 1);
  const char16_t* text = u"Turn";
  // This upright image at the origin is the source for all three turns, so it has to be drawn
  // before the rotation is set.
  const Dots upright = Drawn(0, 0, font, text);
  const int32_t tw = NoxGetTextWidthW(font, text);
  const int32_t th = NoxGetTextHeightW(font, text);
  const int32_t x = 30, y = 40;
  for (int32_t quarterTurns = 1; quarterTurns <= 3; ++quarterTurns) {
    SCOPED_TRACE(quarterTurns);
    NoxSetRotation(quarterTurns);
    const Dots turned = Drawn(x, y, font, text);
    // Counter-clockwise quarter turns of the tw x th text image.
    Dots expected;
    expected.width = kCanvasWidth;
    expected.height = kCanvasHeight;
    expected.black.assign(size_t(kCanvasWidth) * kCanvasHeight, 0);
    for (int32_t v = 0; v < th; ++v) {
      for (int32_t u = 0; u < tw; ++u) {
        if (!upright.At(u, v)) continue;
        int32_t tx = 0, ty = 0;
        // The top left dot (0, 0) shows the three cases: with tw = 100 and th = 41 it goes to (0,
        // 99) after one turn, to (99, 40) after two and to (40, 0) after three. The turned box
        // always starts at (x, y) again, and its sides are swapped for one and three turns.
        if (quarterTurns == 1) tx = v, ty = tw - 1 - u;
        if (quarterTurns == 2) tx = tw - 1 - u, ty = th - 1 - v;
        if (quarterTurns == 3) tx = th - 1 - v, ty = u;
        expected.black[size_t(y + ty) * kCanvasWidth + size_t(x + tx)] = 1;
      }
    }
    EXPECT_EQ(turned, expected);
    const gdi::RECT box = turned.Bounds();
    const bool crosswise = quarterTurns != 2;
    EXPECT_LE(box.right, x + (crosswise ? th : tw));
    EXPECT_LE(box.bottom, y + (crosswise ? tw : th));
    // Centring goes by the unturned width.
    EXPECT_EQ(Drawn(-1, y, font, text), Drawn((kCanvasWidth - tw) / 2, y, font, text));
  }
}

TEST_F(Text, DrawingIsAnAndOntoTheCanvas) {
  StartLabel();
  NOX_HFONT font = NoxCreateFontW(u"Arial", 12, 0);
  const Dots once = Drawn(10, 10, font, u"Twice");
  // Drawn without clearing the canvas in between, so the second text lies exactly on the first and
  // must change no dot.
  ASSERT_EQ(NoxDrawTextXYW(10, 10, font, u"Twice"), 1);
  EXPECT_EQ(Canvas(), once);
  // Over black nothing turns white, inside the text's box or outside it.
  gdi::PatBlt(ThePrinter().TargetDC(), 0, 0, kCanvasWidth, kCanvasHeight, gdi::BLACKNESS);
  ASSERT_EQ(NoxDrawTextXYW(10, 10, font, u"Twice"), 1);
  EXPECT_EQ(Canvas().Count(), kCanvasWidth * kCanvasHeight);
}

TEST_F(Text, TextOffTheCanvasIsClipped) {
  StartLabel();
  NOX_HFONT font = NoxCreateFontW(u"Arial", 12, 0);
  // Only a corner of 5 x 5 dots can receive this text. At INT32_MAX the position plus the text's
  // size no longer fits 32 bits, and the call must still succeed. The last check makes sure that
  // nothing wraps round to the left.
  EXPECT_EQ(NoxDrawTextXYW(kCanvasWidth - 5, kCanvasHeight - 5, font, u"Edge"), 1);
  EXPECT_EQ(NoxDrawTextXYW(100000, 100000, font, u"Gone"), 1);
  EXPECT_EQ(NoxDrawTextXYW(INT32_MAX, INT32_MAX, font, u"Gone"), 1);
  EXPECT_EQ(Canvas().CountIn(0, 0, kCanvasWidth - 5, kCanvasHeight), 0);
}

TEST_F(Text, NarrowCallsTraceOnceWithTheirOwnNames) {
  StartLabel();
  NoxDebugMode(nox::DEBUG_LOG | nox::DEBUG_ENTER_EXIT);
  NOX_HFONT font = NoxCreateFont("Arial", 10, 5);
  EXPECT_EQ(NoxDrawTextXY(5, 6, font, "Hi & bye"), 1);
  EXPECT_EQ(NoxGetTextHeight(font, "Hi"), 41);
  EXPECT_NE(NoxDeleteFont(font), 0);
  char hex[32];
  std::snprintf(hex, sizeof hex, "0x%016X", font);
  std::vector<std::string> lines;
  for (const std::string& line : MessageLines()) {
    if (line.rfind("Enter: API ", 0) == 0 || line.rfind(" Exit: API ", 0) == 0) {
      // The tail from " - NoxApi7x(" on is cut off, so that the comparison sees only the call and
      // its arguments. The narrow calls must not show a second pair of lines for a wide call
      // inside them.
      lines.push_back(line.substr(0, line.rfind(" - NoxApi7x(")));
    }
  }
  const std::vector<std::string> expected = {
      "Enter: API NoxCreateFont('Arial', 10, 5)",
      std::string(" Exit: API NoxCreateFont() returned ") + hex,
      std::string("Enter: API NoxDrawTextXY(5, 6, ") + hex + ", 'Hi & bye')",
      " Exit: API NoxDrawTextXY() returned TRUE",
      std::string("Enter: API NoxGetTextHeight(") + hex + ", 'Hi')",
      " Exit: API NoxGetTextHeight() returned 41",
      std::string("Enter: API NoxDeleteFont(") + hex + ")",
      " Exit: API NoxDeleteFont() returned 1",
  };
  EXPECT_EQ(lines, expected);
}

TEST_F(Text, ATextBitmapBeyondTheGraphicsLimitIsABitmapError) {
  StartLabel();
  // 1150 * 300 / 72 = 4791.67, cut to 4791. Even at one bit per dot, 4.5 million by 4791 dots take
  // about 2.7 billion bytes.
  NOX_HFONT font = NoxCreateFontW(u"Arial", 1150, 0);  // 4791 dots high
  ASSERT_NE(font, 0u);
  const std::u16string text(1000, u'W');  // some 4.5 million dots wide: over 1 GiB
  EXPECT_EQ(NoxDrawTextXYW(0, 0, font, text.c_str()), 0);
  EXPECT_EQ(NoxGetErrorCode(), -11);
  EXPECT_EQ(LinesWith("WinAPI error: CreateBitmap() failed").size(), 1u);
  EXPECT_EQ(Canvas().Count(), 0);
}

// One load of the library, as a host program sees it.
class LoadedLibrary : public testsupport::LoadedLibrary {
 public:
  LoadedLibrary() : testsupport::LoadedLibrary(NOX_SHARED_LIBRARY) {}
};

TEST_F(Text, UnloadingReportsTheFontsNotDeleted) {
  std::vector<NOX_HFONT> fonts;
  {
    // The inner block ends the life of the library object, and the report is read only after that.
    // The handles in the outer vector are then used just as numbers.
    LoadedLibrary library;
    ASSERT_TRUE(library.Loaded()) << dlerror();
    library.Get<void(int32_t)>("NoxDebugMode")(nox::DEBUG_LOG);
    ASSERT_EQ(library.Get<NOX_BOOL(const char16_t*, int32_t, int32_t)>("NoxOpenPrinterW")(u"NOX Label Preview", 1, 1),
              1);
    auto* createFont = library.Get<NOX_HFONT(const char16_t*, int32_t, int32_t)>("NoxCreateFontW");
    for (int i = 0; i < 3; ++i) fonts.push_back(createFont(u"Arial", 10, 0));
    EXPECT_NE(library.Get<int32_t(NOX_HFONT)>("NoxDeleteFont")(fonts[1]), 0);
  }
  const auto reported = LinesWith("was not deleted.");
  ASSERT_EQ(reported.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    char expected[64];
    // The list is reported newest first. Of the three fonts the middle one was deleted, so the
    // lines name fonts[2] and then fonts[0].
    std::snprintf(expected, sizeof expected, "Debug: Font 0x%016X was not deleted.", fonts[i == 0 ? 2 : 0]);
    EXPECT_EQ(reported[i].rfind(expected, 0), 0u) << reported[i];
  }
}

}  // namespace
