// Symbols without a turn are drawn straight onto the canvas when their box is still blank
// or they paint only black, otherwise through a scratch bitmap combined with AND. Both
// must paint the same dots, and nothing outside the box, whatever the text, box and
// options; a two-dimensional symbol larger than its box is refused either way.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "labelapi/barcodes/barcode_job.h"
#include "labelapi/barcodes/barcode_style.h"
#include "platform/gdi/owned.h"
#include "testsupport/drawing_fixture.h"

namespace {

class StraightDrawing : public DrawingFixture {};

struct Symbol {
  int32_t type;
  const char* alphabet;
  int maxLength;
};

TEST_F(StraightDrawing, ABlankBoxGetsTheDotsOfTheScratchAndNothingOutsideIt) {
  StartLabel(u"NOX Label Preview", 14, 0);  // 2137 x 496 dots
  const Symbol symbols[] = {{1, "0123456789ABCXYZ-. ", 12}, {2, "0123456789", 14}, {3, "0123456789-$:/.+", 12},
                            {4, "abcXYZ 0123456789!#%&*+-./:;=?@", 24}, {5, "0123456789", 11}, {6, "0123456789", 6},
                            {7, "0123456789", 12}, {8, "0123456789", 11}, {9, "0123456789ABCXYZ", 9}};
  std::mt19937 random(99);
  int drawn = 0;
  for (const Symbol& symbol : symbols) {
    for (int k = 0; k < 8; ++k) {
      std::string data;
      const int length = 1 + int(random() % unsigned(symbol.maxLength));
      for (int i = 0; i < length; ++i) data += symbol.alphabet[random() % std::strlen(symbol.alphabet)];
      const int32_t left = 3 + int32_t(random() % 90), top = 2 + int32_t(random() % 40);
      // Narrow boxes too, where a readable text is wider than the symbol.
      const int32_t right = left + 40 + int32_t(random() % 900), bottom = top + 20 + int32_t(random() % 300);
      const int ratio[] = {0, 20, 25, 30};
      ASSERT_EQ(NoxSetBarCodeStyle(symbol.type, ratio[k % 4], 0, 0, k % 2, 6 + k, k % 4, k % 3 ? "Arial" : "Courier New"),
                1);
      SCOPED_TRACE(testing::Message() << "type " << symbol.type << " '" << data << "' box " << left << ", " << top
                                      << ", " << right << ", " << bottom);
      ClearCanvas();
      const NOX_BOOL straight = NoxDrawBarCode(left, top, right, bottom, data.c_str());
      const int32_t straightError = NoxGetErrorCode();
      const Dots blank = Canvas();
      if (blank.Count() == 0) continue;  // refused data: nothing to compare
      const gdi::RECT bounds = blank.Bounds();
      EXPECT_GE(bounds.left, left);
      EXPECT_GE(bounds.top, top);
      EXPECT_LE(bounds.right, right);
      EXPECT_LE(bounds.bottom, bottom);
      // One dot the symbol paints, set first: the box is no longer blank.
      int32_t seedX = bounds.left;
      while (!blank.At(seedX, bounds.top)) ++seedX;
      ClearCanvas();
      gdi::SetPixel(ThePrinter().TargetDC(), seedX, bounds.top, 0);
      const NOX_BOOL scratch = NoxDrawBarCode(left, top, right, bottom, data.c_str());
      EXPECT_EQ(scratch, straight);
      EXPECT_EQ(NoxGetErrorCode(), straightError);
      const Dots through = Canvas();
      int32_t differing = 0, firstX = -1, firstY = -1;
      for (int32_t y = 0; y < blank.height; ++y) {
        for (int32_t x = 0; x < blank.width; ++x) {
          if (blank.At(x, y) == through.At(x, y)) continue;
          if (differing++ == 0) firstX = x, firstY = y;
        }
      }
      EXPECT_EQ(differing, 0) << "first at " << firstX << ", " << firstY;
      ++drawn;
    }
  }
  EXPECT_GT(drawn, 40);
}

// Onto a box already scattered with dots, every symbol (with its text and without) lays
// its dark dots over them and keeps every one: no white fill or text background may reach
// the canvas, whichever way the drawing went.
TEST_F(StraightDrawing, DotsAlreadyInTheBoxStay) {
  StartLabel(u"NOX Label Preview", 14, 0);  // 2137 x 496 dots
  const struct {
    int32_t type;
    const char* data;
  } symbols[] = {{1, "CODE39"}, {2, "12345678"}, {3, "123-45"}, {4, "Code 128"}, {5, "01234567890"},
                 {6, "123456"}, {7, "401234567890"}, {8, "12345678901"}, {9, "SN34RD1A"}};
  const int32_t left = 37, top = 11, right = 637, bottom = 211;
  std::mt19937 random(7);
  for (const auto& symbol : symbols) {
    for (int humanReadable = 0; humanReadable < 2; ++humanReadable) {
      SCOPED_TRACE(testing::Message() << "type " << symbol.type << " text " << humanReadable);
      ASSERT_EQ(NoxSetBarCodeStyle(symbol.type, 0, 0, 0, humanReadable, 10, 0, "Arial"), 1);
      ClearCanvas();
      ASSERT_EQ(NoxDrawBarCode(left, top, right, bottom, symbol.data), 1);
      const Dots alone = Canvas();
      ASSERT_GT(alone.Count(), 0);
      ClearCanvas();
      for (int k = 0; k < 3000; ++k) {
        gdi::SetPixel(ThePrinter().TargetDC(), left + int32_t(random() % unsigned(right - left)),
                      top + int32_t(random() % unsigned(bottom - top)), 0);
      }
      const Dots before = Canvas();
      ASSERT_EQ(NoxDrawBarCode(left, top, right, bottom, symbol.data), 1);
      const Dots after = Canvas();
      int32_t differing = 0;
      for (int32_t y = 0; y < after.height; ++y) {
        for (int32_t x = 0; x < after.width; ++x) differing += after.At(x, y) != (alone.At(x, y) || before.At(x, y));
      }
      EXPECT_EQ(differing, 0);
    }
  }
}

// Every symbology, onto a blank box and onto one scattered with dots, at boxes of every
// alignment and some too small for a two-dimensional symbol: the canvas gets exactly the
// dark dots of the job drawn alone into a scratch of the box's size, over the dots already
// there, and the answer the scratch drawing gives (refused when the symbol exceeds the box).
TEST_F(StraightDrawing, EverySymbolGetsTheDotsOfItsScratchDrawing) {
  StartLabel(u"NOX Label Preview", 14, 0);  // 2137 x 496 dots
  const struct {
    int32_t type, option1, option2;
    NOX_BOOL humanReadable;
    const char* alphabet;
    int maxLength;
    int32_t smallest, largest;  // box sides in dots
  } symbols[] = {
      {1, 0, 0, 1, "0123456789ABCXYZ-. ", 12, 60, 700},  {2, 0, 0, 0, "0123456789", 14, 60, 700},
      {3, 0, 0, 1, "0123456789-$:/.+", 12, 60, 700},     {4, 0, 0, 0, "abcXYZ 0123456789!#%&*+-./:;=?@", 24, 60, 700},
      {5, 0, 0, 1, "0123456789", 11, 60, 700},           {6, 0, 0, 0, "0123456789", 6, 60, 700},
      {7, 0, 0, 1, "0123456789", 12, 60, 700},           {8, 0, 0, 0, "0123456789", 11, 60, 700},
      {9, 0, 0, 0, "0123456789ABCXYZ", 9, 60, 700},      {20, 4, 0, 0, "ABCxyz 0123456789", 40, 250, 480},
      {21, 0, 2, 0, "ABCxyz 0123456789!#%&", 60, 100, 480}, {22, 0, 0, 0, "ABCxyz 0123456789!#%&", 90, 40, 480},
      {22, 1, 0, 0, "0123456789", 30, 40, 480},         {23, 0, 0, 0, "ABCxyz 0123456789!#%&", 90, 40, 480},
  };
  std::mt19937 random(2026);
  int drawn = 0, refused = 0;
  for (const auto& symbol : symbols) {
    ASSERT_EQ(NoxSetBarCodeStyle(symbol.type, 0, symbol.option1, symbol.option2, symbol.humanReadable, 8, 0, "Arial"),
              1);
    for (int k = 0; k < 6; ++k) {
      std::u16string data;
      const int length = 1 + int(random() % unsigned(symbol.maxLength));
      for (int i = 0; i < length; ++i) data += char16_t(symbol.alphabet[random() % std::strlen(symbol.alphabet)]);
      const int32_t span = symbol.largest - symbol.smallest;
      const int32_t width = symbol.smallest + int32_t(random() % unsigned(span));
      const int32_t height = std::min<int32_t>(symbol.smallest + int32_t(random() % unsigned(span)), 480);
      const int32_t left = 1 + int32_t(random() % 300), top = 1 + int32_t(random() % unsigned(495 - height));
      const bool scattered = k % 2 == 1;
      SCOPED_TRACE(testing::Message() << "type " << symbol.type << " length " << length << " box " << left << ", "
                                      << top << ", " << width << " x " << height << (scattered ? " scattered" : ""));

      nox::BarCodeJob job;
      ASSERT_TRUE(job.SetUp(nox::CurrentBarCodeStyle(), ThePrinter().GetDotsPerMetre()));
      gdi::MemoryCanvas scratch(width, height);
      ASSERT_TRUE(scratch.ok());
      const bool scratchDrawn = job.DrawInBox(scratch.dc(), width, height, data.c_str());
      const bool scratchFits = scratchDrawn && !job.SymbolExceedsBox(width, height);

      ClearCanvas();
      for (int dot = 0; scattered && dot < 2000; ++dot) {
        gdi::SetPixel(ThePrinter().TargetDC(), left + int32_t(random() % unsigned(width)),
                      top + int32_t(random() % unsigned(height)), 0);
      }
      const Dots before = Canvas();
      const NOX_BOOL answer = NoxDrawBarCodeW(left, top, left + width, top + height, data.c_str());
      EXPECT_EQ(answer, scratchFits ? 1 : 0);
      if (!scratchFits) {
        EXPECT_EQ(NoxGetErrorCode(), scratchDrawn ? NOX_ERR_BAD_BAR_CODE_STYLE : NOX_ERR_GENERIC);
      }
      refused += scratchDrawn && !scratchFits;
      drawn += scratchFits;
      const Dots after = Canvas();
      int32_t differing = 0, firstX = -1, firstY = -1;
      for (int32_t y = 0; y < after.height; ++y) {
        for (int32_t x = 0; x < after.width; ++x) {
          const bool inBox = x >= left && x < left + width && y >= top && y < top + height;
          const bool symbolDot = scratchFits && inBox && scratch.Black(x - left, y - top);
          if (after.At(x, y) == (before.At(x, y) || symbolDot)) continue;
          if (differing++ == 0) firstX = x, firstY = y;
        }
      }
      EXPECT_EQ(differing, 0) << "first at " << firstX << ", " << firstY;
    }
  }
  EXPECT_GT(drawn, 50);
  EXPECT_GT(refused, 3);
}

}  // namespace
