// DrawLinearBarcode: the record, the frame on the target, result codes and the text line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "barcode/linear/linear_barcode.h"
#include "barcode/linear/tests/drawing_fixture.h"
#include "barcode/linear/tests/test_text.h"
#include "testsupport/barcode_decode.h"

namespace linear {
namespace {

using linear_test::AreaForDots;
using linear_test::Ascii;
using linear_test::FrontEndParams;
using linear_test::BlackCount;
using linear_test::TextFont;

TEST(InitLinearParams, DefaultsAndUntouchedOutputs) {
  LinearParams p{};
  // Planted before the call, so that a write to one of these output fields by InitLinearParams
  // would show up in the checks below.
  p.moduleCount = 7;
  p.outWidth = 8;
  p.name[0] = u'x';
  EXPECT_EQ(InitLinearParams(&p), 0);
  EXPECT_EQ(p.type, kCode39);
  EXPECT_EQ(p.showText, 1);
  EXPECT_EQ(p.checkInText, 1);
  EXPECT_EQ(p.checkDigit, 0);
  EXPECT_EQ(p.foreColor, 0u);
  EXPECT_EQ(p.backColor, 0xFFFFFFu);
  EXPECT_EQ(Ascii(p.text), "12345");
  EXPECT_EQ(Ascii(p.printedText), "12345");
  EXPECT_EQ(p.moduleCount, 7);
  EXPECT_EQ(p.outWidth, 8);
  EXPECT_EQ(p.name[0], u'x');
  EXPECT_EQ(InitLinearParams(nullptr), 0);
}

TEST(LinearErrorText, EveryCodeAndTruncation) {
  const char* texts[] = {"OK", "Invalid data length", "Invalid code type", "Invalid parameters",
                         "Illegal Character in data", "Invalid embedded code", "Line width too small",
                         "Font error", "Error creating image", "Invalid barcode data", "Error writing file"};
  char16_t buffer[80];
  // The array is indexed by the result code, so its order must follow the codes 0 to 10. Codes on
  // either side of that range get the general text instead.
  for (int code = 0; code <= 10; ++code) {
    EXPECT_EQ(LinearErrorText(code, buffer, 80), 0);
    EXPECT_EQ(Ascii(buffer), texts[code]);
  }
  LinearErrorText(11, buffer, 80);
  EXPECT_EQ(Ascii(buffer), "Error creating barcode");
  LinearErrorText(-1, buffer, 80);
  EXPECT_EQ(Ascii(buffer), "Error creating barcode");
  // A capacity of 8 counts the terminator, which leaves seven characters: exactly "Illegal".
  LinearErrorText(4, buffer, 8);
  EXPECT_EQ(Ascii(buffer), "Illegal");
  EXPECT_EQ(LinearErrorText(4, nullptr, 8), 0);
}

TEST(DrawLinearBarcode, DefaultRecordDrawsCode39Of12345WithText) {
  gdi::MemoryCanvas canvas(600, 240);
  LinearParams p{};
  InitLinearParams(&p);
  const gdi::RECT area = AreaForDots(600, 240, 300);
  const gdi::LOGFONTW font = TextFont(8);
  // The return value is 0 here and also in the failing calls further down; whether drawing worked
  // has to be read from p.result.
  EXPECT_EQ(DrawLinearBarcode(canvas.dc(), &area, &font, &p, 1, 300, 300), 0);
  ASSERT_EQ(p.result, kResultOk);
  // The size comes back in the 0.01 mm units of the area, not in dots: 600 dots at 300 dpi are
  // 5080.
  EXPECT_EQ(p.outWidth, area.right);
  EXPECT_EQ(p.outHeight, area.bottom);
  EXPECT_EQ(Ascii(p.printedText), "12345");
  // Start, five digits and stop, each 12 modules and a gap, after one leading module: 92. A check
  // character would add 13 more.
  EXPECT_EQ(p.moduleCount, 1 + 7 * 13);
  const testsupport::Decoded d =
      testsupport::Decode(testsupport::GreyFromBitmap(canvas.bitmap(), 10), testsupport::Symbology::Code39);
  ASSERT_TRUE(d.ok) << d.error;
  EXPECT_EQ(d.text, "12345");
}

// 5096 x 1000 is what a box of 600 x 118 dots becomes in 0.01 mm at 299 dpi: the bar
// symbologies get the whole box back, the postal ones keep the truncated 599 x 117 they
// have always been printed in.
TEST(DrawLinearBarcode, AreaOf5096By1000At299DpiIsThe600By118DotBox) {
  struct Case {
    int32_t type;
    const char16_t* text;
    int32_t width, height;
  };
  // 5096 * 299 / 2540 is 599.88 and 1000 * 299 / 2540 is 117.7. Rounding to the nearest dot gives
  // 600 x 118 for Code 128, cutting off the fraction gives 599 x 117 for the postal type.
  for (const Case& c : {Case{kCode128, u"ABC", 600, 118}, Case{kRm4scc, u"SN34RD1A", 599, 117}}) {
    gdi::MemoryCanvas canvas(700, 200);
    LinearParams p = FrontEndParams(c.type, c.text, false);
    p.foreColor = 0xFFFFFF;  // white bars on a black frame show the frame's extent
    p.backColor = 0;
    const gdi::RECT area{0, 0, 5096, 1000};
    DrawLinearBarcode(canvas.dc(), &area, nullptr, &p, 1, 299, 299);
    ASSERT_EQ(p.result, kResultOk) << c.type;
    EXPECT_TRUE(canvas.Black(0, c.height - 1)) << c.type;
    EXPECT_TRUE(canvas.Black(c.width - 1, c.height - 1)) << c.type;
    // The pixels just past the frame must stay white, so a frame one dot too large fails just as
    // one that is too small does.
    EXPECT_FALSE(canvas.Black(c.width, c.height - 1)) << c.type;
    EXPECT_FALSE(canvas.Black(c.width - 1, c.height)) << c.type;
  }
}

TEST(DrawLinearBarcode, AreaWithoutWidthIsTenMillimetresWide) {
  gdi::MemoryCanvas canvas(200, 100);
  LinearParams p = FrontEndParams(kCode128, u"A", false);
  // Right equals left, so the width falls back to 1000 units. That is about 118 dots at 300 dpi
  // and still fits on the canvas of 200.
  const gdi::RECT area{0, 0, 0, 500};
  const gdi::LOGFONTW font = TextFont(5);
  DrawLinearBarcode(canvas.dc(), &area, &font, &p, 1, 300, 300);
  EXPECT_EQ(p.result, kResultOk);
  EXPECT_EQ(p.outWidth, 1000);
  EXPECT_EQ(p.outHeight, 500);
}

TEST(DrawLinearBarcode, ResultCodesAndWhatTheyLeaveAlone) {
  struct Case {
    const char* what;
    // A plain function pointer: the lambdas in the table convert to it only as long as they
    // capture nothing.
    void (*set)(LinearParams&, gdi::RECT&);
    int32_t result;
  };
  // Each entry changes the default record (Code 39 of "12345") or its area in one respect, so the
  // result code can be traced to that change. Type 1 differs from 100 and -1: it is answered as a
  // bad parameter, not as an unknown type.
  const Case cases[] = {
      {"81 characters", [](LinearParams& p, gdi::RECT&) { for (int k = 0; k < 81; ++k) p.text[k] = u'A'; p.text[81] = 0; }, kResultInvalidLength},
      {"unterminated text", [](LinearParams& p, gdi::RECT&) { for (auto& c : p.text) c = u'A'; }, kResultInvalidLength},
      {"empty Code 128", [](LinearParams& p, gdi::RECT&) { p.type = kCode128; p.text[0] = 0; }, kResultInvalidData},
      {"unknown number", [](LinearParams& p, gdi::RECT&) { p.type = 100; }, kResultInvalidType},
      {"negative number", [](LinearParams& p, gdi::RECT&) { p.type = -1; }, kResultInvalidType},
      {"engine number not built", [](LinearParams& p, gdi::RECT&) { p.type = 1; }, kResultInvalidParameters},
      {"area one unit high", [](LinearParams&, gdi::RECT& a) { a.bottom = a.top + 1; }, kResultLineWidthTooSmall},
      {"orientation 1", [](LinearParams& p, gdi::RECT&) { p.orientation = 1; }, kResultInvalidParameters},
      {"orientation -1", [](LinearParams& p, gdi::RECT&) { p.orientation = -1; }, kResultInvalidParameters},
      {"sizePercent 100", [](LinearParams& p, gdi::RECT&) { p.sizePercent = 100; }, kResultInvalidParameters},
      {"xUnit", [](LinearParams& p, gdi::RECT&) { p.xUnit = 10; }, kResultInvalidParameters},
      {"quietZone", [](LinearParams& p, gdi::RECT&) { p.quietZone = -10; }, kResultInvalidParameters},
      {"bearerBar", [](LinearParams& p, gdi::RECT&) { p.bearerBar = 50; }, kResultInvalidParameters},
      {"charSpacing", [](LinearParams& p, gdi::RECT&) { p.charSpacing = 10; }, kResultInvalidParameters},
      {"textAlign 3", [](LinearParams& p, gdi::RECT&) { p.textAlign = 3; }, kResultInvalidParameters},
      {"unknown flag", [](LinearParams& p, gdi::RECT&) { p.flags = 0x80; }, kResultInvalidParameters},
      {"illegal character", [](LinearParams& p, gdi::RECT&) { p.text[0] = u'a'; }, kResultIllegalCharacter},
  };
  for (const Case& c : cases) {
    gdi::MemoryCanvas canvas(300, 100);
    LinearParams p{};
    InitLinearParams(&p);
    // No real size is negative, so -5 still standing after the call shows that outWidth was not
    // written.
    p.outWidth = p.outHeight = -5;
    gdi::RECT area = AreaForDots(300, 100, 300);
    c.set(p, area);
    const gdi::LOGFONTW font = TextFont(5);
    EXPECT_EQ(DrawLinearBarcode(canvas.dc(), &area, &font, &p, 1, 300, 300), 0);
    EXPECT_EQ(p.result, c.result) << c.what;
    if (c.result != kResultIllegalCharacter) {
      // These return before drawing: nothing drawn, no size reported.
      EXPECT_EQ(BlackCount(canvas), 0) << c.what;
      EXPECT_EQ(p.outWidth, -5) << c.what;
    } else {
      // An illegal character is the one failure in this table that comes after the size has been
      // stored, so outWidth holds the area's width despite the error.
      EXPECT_EQ(p.outWidth, area.right) << c.what;
    }
  }
}

TEST(DrawLinearBarcode, BadArgumentsAreAnsweredNotCrashedOn) {
  gdi::MemoryCanvas canvas(300, 100);
  const gdi::RECT area = AreaForDots(300, 100, 300);
  const gdi::LOGFONTW font = TextFont(5);
  // One record serves all the calls below. Each call overwrites p.result, while showText = 0, once
  // set, stays in force and lets the later calls pass a null font. Moving a call across that line
  // changes which error it meets first.
  LinearParams p{};
  InitLinearParams(&p);
  EXPECT_EQ(DrawLinearBarcode(canvas.dc(), &area, &font, nullptr, 1, 300, 300), 0);
  DrawLinearBarcode(canvas.dc(), nullptr, &font, &p, 1, 300, 300);
  EXPECT_EQ(p.result, kResultInvalidParameters);
  DrawLinearBarcode(canvas.dc(), &area, &font, &p, 1, 0, 300);
  EXPECT_EQ(p.result, kResultInvalidParameters);
  DrawLinearBarcode(0, &area, &font, &p, 1, 300, 300);
  EXPECT_EQ(p.result, kResultImageError);
  DrawLinearBarcode(canvas.bitmap(), &area, &font, &p, 1, 300, 300);  // a bitmap is no DC
  EXPECT_EQ(p.result, kResultImageError);
  DrawLinearBarcode(canvas.dc(), &area, nullptr, &p, 1, 300, 300);  // text wanted, no font
  EXPECT_EQ(p.result, kResultFontError);
  p.showText = 0;
  DrawLinearBarcode(canvas.dc(), &area, nullptr, &p, 1, 300, 300);  // no text, no font needed
  EXPECT_EQ(p.result, kResultOk);
  // An area far too flat for its width leaves no frame height.
  const gdi::RECT flat{0, 0, 2000000, 3};
  DrawLinearBarcode(canvas.dc(), &flat, nullptr, &p, 1, 300, 300);
  EXPECT_EQ(p.result, kResultLineWidthTooSmall);
  const gdi::RECT huge{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  // The true width is 2^32 - 1, which does not fit in an int32_t, so the reported width has to
  // stop at INT32_MAX instead of wrapping round to -1.
  DrawLinearBarcode(canvas.dc(), &huge, nullptr, &p, 1, 300, 300);  // no overflow, no crash
  EXPECT_EQ(p.outWidth, INT32_MAX);
}

TEST(DrawLinearBarcode, PrintedTextPerSymbology) {
  struct Case {
    int32_t type;
    std::u16string text;
    bool checkDigit;
    const char* printed;
  };
  // The Code 128 literal is split because "\x01B" would be read as the single escape \x1B. The 7
  // of UPC-E is computed over the expanded digits 06510000432: 3 * 11 + 10 = 43, and 7 more reach
  // 50. The leading 0 is not part of the printed text.
  const Case cases[] = {
      {kCode128, u"A\x01" u"B", false, "AB"},  // only printable characters
      {kCode39, u"CODE39", true, "CODE39W"},
      {kInterleaved2of5, u"123", false, "0123"},  // the digits the symbol holds
      {kCodabar, u"1234", false, "1234"},
      {kEan13, u"400638133393", true, "4006381333931"},
      {kUpcE, u"654321", true, "6543217"},
      {kPostnet, u"12345678901", true, ""},
  };
  for (const Case& c : cases) {
    gdi::MemoryCanvas canvas(800, 200);
    LinearParams p = FrontEndParams(c.type, c.text, true);
    // Overrides what FrontEndParams chose by type: it leaves the check digit off for Code 39, and
    // "CODE39W" needs both fields on.
    p.checkDigit = p.checkInText = c.checkDigit;
    const gdi::RECT area = AreaForDots(800, 200, 300);
    const gdi::LOGFONTW font = TextFont(6);
    DrawLinearBarcode(canvas.dc(), &area, &font, &p, 1, 300, 300);
    ASSERT_EQ(p.result, kResultOk) << c.printed;
    EXPECT_EQ(Ascii(p.printedText), c.printed);
  }
}

// The lowest black row in column x, -1 when the column is white.
int LowestBlack(const gdi::MemoryCanvas& canvas, int x) {
  // Searches upwards from the bottom edge, so text printed in the column would be found before the
  // bar. Callers therefore pick columns with no text below the bar.
  for (int y = canvas.height() - 1; y >= 0; --y)
    if (canvas.Black(x, y)) return y;
  return -1;
}

TEST(DrawLinearBarcode, TextLineShortensTheBarsOnlyWhenShown) {
  const gdi::RECT area = AreaForDots(800, 300, 300);
  const gdi::LOGFONTW font = TextFont(10);  // 4 mm line: 47 dots at 300 dpi
  for (bool showText : {false, true}) {
    gdi::MemoryCanvas canvas(800, 300);
    // "HELLO" takes 92 modules: start, five characters and check at 11 each, 13 for the stop and
    // one light module at either end. On 800 dots a module is about 8.7 dots wide, so column 17
    // lies in the middle of the two-module first bar.
    LinearParams p = FrontEndParams(kCode128, u"HELLO", showText);
    p.flags = 0;  // no "<" under the first bar
    DrawLinearBarcode(canvas.dc(), &area, &font, &p, 1, 300, 300);
    ASSERT_EQ(p.result, kResultOk);
    // The middle of the start character's first bar (modules 1 and 2 of 92).
    const int x = 800 * 2 / 92;
    const int foot = LowestBlack(canvas, x);
    SCOPED_TRACE(testing::Message() << "column " << x << " foot " << foot);
    if (!showText) {
      EXPECT_EQ(foot, 299);
    } else {
      // Row 299 is the last one; the bars end one text line higher, at about row 252, with two
      // dots allowed for rounding.
      EXPECT_NEAR(foot, 299 - 47, 2);
    }
  }
}

TEST(DrawLinearBarcode, Ean13GuardBarsReachHalfwayIntoTheText) {
  // 575 dots over 115 modules make each module exactly 5 dots wide, so module m covers the dots
  // from 5 * m and its middle is at 5 * m + 2. The columns probed below depend on this.
  const gdi::RECT area = AreaForDots(575, 300, 300);  // 5 dots per module
  const gdi::LOGFONTW font = TextFont(10);
  gdi::MemoryCanvas canvas(575, 300);
  LinearParams p = FrontEndParams(kEan13, u"400638133393", true);
  DrawLinearBarcode(canvas.dc(), &area, &font, &p, 1, 300, 300);
  ASSERT_EQ(p.result, kResultOk);
  EXPECT_EQ(Ascii(p.printedText), "4006381333931");
  EXPECT_EQ(p.requiredLength, 12);
  EXPECT_EQ(p.moduleCount, 115);
  const int t = 47;
  EXPECT_NEAR(LowestBlack(canvas, 10 * 5 + 2), 299 - t / 2, 2);        // left guard
  // The left guard takes modules 10 to 12 and the six left digits the next 42, so the centre guard
  // starts at 55 with a light module and its first bar is module 56.
  EXPECT_NEAR(LowestBlack(canvas, 56 * 5 + 2), 299 - t / 2, 2);        // centre guard
  // The leading digit is printed left of the guard, ">" right of the end guard.
  bool leadingDigit = false, mark = false;
  // Only rows of the text line are searched. The guards reach into those rows too, so the columns
  // keep clear of them: the left guard starts at dot 50 and the end guard stops at 525.
  for (int y = 300 - t; y < 300; ++y) {
    for (int x = 0; x < 42; ++x) leadingDigit |= canvas.Black(x, y);
    for (int x = 530; x < 575; ++x) mark |= canvas.Black(x, y);
  }
  EXPECT_TRUE(leadingDigit);
  EXPECT_TRUE(mark);
}

// Widths of the black runs along a row, left to right.
std::vector<int> BlackRuns(const gdi::MemoryCanvas& canvas, int y) {
  std::vector<int> runs;
  // The loop header has no step because both branches move x themselves. The width test in the
  // inner loop ends a run that touches the right edge.
  for (int x = 0; x < canvas.width();) {
    if (!canvas.Black(x, y)) {
      ++x;
      continue;
    }
    const int start = x;
    while (x < canvas.width() && canvas.Black(x, y)) ++x;
    runs.push_back(x - start);
  }
  return runs;
}

TEST(DrawLinearBarcode, RatioIsClampedAndDefaultsTo25) {
  struct Case {
    int32_t ratio;
    double wideToNarrow;
  };
  for (const Case& c : {Case{0, 2.5}, Case{19, 2.0}, Case{20, 2.0}, Case{25, 2.5}, Case{31, 3.0}}) {
    // "*1*" of Code 39: every bar of "1" and "*" is either narrow or wide; about 10 dots a narrow module.
    const int effective = c.ratio == 0 ? 25 : c.ratio < 20 ? 20 : c.ratio > 30 ? 30 : c.ratio;
    // Each of the three characters has six narrow and three wide elements. The integer division
    // turns 7.5 into 7 at ratio 25, giving 44 modules and a width of 445 dots; this only sizes the
    // box, so the lost half module does no harm.
    const int narrowModules = 1 + 3 * (6 + 3 * effective / 10) + 3 + 1;
    const int width = narrowModules * 10 + 5;
    gdi::MemoryCanvas canvas(width, 100);
    LinearParams p = FrontEndParams(kCode39, u"1", false, c.ratio);
    const gdi::RECT area = AreaForDots(width, 100, 300);
    DrawLinearBarcode(canvas.dc(), &area, nullptr, &p, 1, 300, 300);
    ASSERT_EQ(p.result, kResultOk);
    const std::vector<int> runs = BlackRuns(canvas, 50);
    ASSERT_EQ(runs.size(), 15u);  // five bars per character
    const int narrow = *std::min_element(runs.begin(), runs.end());
    const int wide = *std::max_element(runs.begin(), runs.end());
    // A tolerance of 0.25 absorbs a dot of stretching on bars about 10 dots wide, yet is only half
    // the step between the expected 2.0, 2.5 and 3.0.
    EXPECT_NEAR(double(wide) / narrow, c.wideToNarrow, 0.25) << "ratio " << c.ratio;
  }
}

TEST(DrawLinearBarcode, TransparentLeavesTheBackgroundAndMarginInsets) {
  const gdi::RECT area = AreaForDots(400, 100, 300);
  gdi::MemoryCanvas canvas(400, 100);
  LinearParams p = FrontEndParams(kCode128, u"AB", false);
  p.backColor = 0;  // a black background would fill the frame
  p.foreColor = 0;
  p.flags = kFlagTransparent;
  p.margin = 5;  // 1 mm: 11 dots at 300 dpi
  DrawLinearBarcode(canvas.dc(), &area, nullptr, &p, 1, 300, 300);
  ASSERT_EQ(p.result, kResultOk);
  EXPECT_FALSE(canvas.Black(0, 50));
  // Rows 5 and 94 both lie inside the 11-dot margin, at the top and at the bottom, so no bar may
  // touch them in any column.
  for (int x = 0; x < 400; ++x) {
    EXPECT_FALSE(canvas.Black(x, 5)) << x;
    EXPECT_FALSE(canvas.Black(x, 94)) << x;
  }
  // The checks above would also hold on an empty canvas; this one makes sure that bars were drawn
  // at all.
  EXPECT_GT(BlackCount(canvas), 0);
}

}  // namespace
}  // namespace linear
