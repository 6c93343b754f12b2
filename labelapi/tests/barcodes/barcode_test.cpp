// The bar code exports on a started label: style checks, the job built from the style,
// the box, the rotation, measuring, the job errors and their replacement by -2, and the
// symbols read back from the canvas by an independent decoder.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "labelapi/barcodes/barcode_data.h"
#include "labelapi/barcodes/barcode_job.h"
#include "labelapi/barcodes/barcode_style.h"
#include "platform/gdi/owned.h"
#include "testsupport/barcode_decode.h"
#include "testsupport/drawing_fixture.h"

namespace {

using testsupport::Symbology;

// Public type numbers.
constexpr int32_t kCode39 = 1, kItf = 2, kCodabar = 3, kCode128 = 4, kUpcA = 5, kEan13 = 7, kPostnet = 8;
constexpr int32_t kMaxiCode = 20, kPdf417 = 21, kDataMatrix = 22, kQrCode = 23, kEndMarker = 24;

class BarCodeTest : public DrawingFixture {
 protected:
  // Label type 14 upright: 496 x 2137 dots at 300 dpi.
  static constexpr int32_t kWideLabel = 14;

  void SetUp() override {
    DrawingFixture::SetUp();
    nox::ClearBarCodeStyle();
  }
  void TearDown() override {
    nox::ClearBarCodeStyle();
    DrawingFixture::TearDown();
  }

  static NOX_BOOL Style(int32_t type, int32_t ratio = 0, int32_t option1 = 0, int32_t option2 = 0,
                        NOX_BOOL humanReadable = 0) {
    return NoxSetBarCodeStyleW(type, ratio, option1, option2, humanReadable, 8, 0, u"Arial");
  }

  // The canvas inside box, with a white margin, turned back by the rotation it was drawn with.
  static testsupport::Decoded DecodeBox(gdi::RECT box, Symbology symbology, int32_t quarterTurns = 0) {
    testsupport::GreyImage image = testsupport::GreyFromBitmap(ThePrinter().Label().CanvasBitmap(), box, 12, 1);
    image = testsupport::RotateClockwise(image, quarterTurns);
    return testsupport::Decode(image, symbology);
  }

  // A job as the drawing export builds it for the current style.
  static nox::BarCodeJob Job() {
    nox::BarCodeJob job;
    job.SetUp(nox::CurrentBarCodeStyle(), ThePrinter().GetDotsPerMetre());
    return job;
  }
};

TEST_F(BarCodeTest, StyleChecksTypeAndRatio) {
  StartLabel();
  struct Case {
    int32_t type, ratio;
    int32_t error;
  };
  const Case cases[] = {
      {1, 0, 0},  {1, 20, 0},  {1, 25, 0},  {1, 30, 0},  {1, 19, -6}, {1, 31, -6}, {1, -1, -6},
      {0, 0, -6}, {25, 0, -6}, {13, 0, -6}, {19, 0, -6}, {9, 0, 0},   {20, 0, 0},  {24, 0, 0},
      {10, 0, 0}, {11, 0, 0},  {12, 0, 0},  // GS1-128, GS1 DataMatrix, GS1 QR Code
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Style(c.type, c.ratio), c.error == 0 ? 1 : 0) << c.type << "/" << c.ratio;
    EXPECT_EQ(NoxGetErrorCode(), c.error) << c.type << "/" << c.ratio;
    EXPECT_EQ(nox::CurrentBarCodeStyle().set, c.error == 0) << c.type << "/" << c.ratio;
  }
}

TEST_F(BarCodeTest, StyleWithoutPrinterIsKeptWithATextHeightOfZero) {
  EXPECT_EQ(Style(kCode128, 0, 0, 0, 1), 0);
  EXPECT_EQ(NoxGetErrorCode(), NOX_ERR_NO_DEVICE_CONTEXT);
  EXPECT_TRUE(nox::CurrentBarCodeStyle().set);
  EXPECT_EQ(nox::CurrentBarCodeStyle().font.lfHeight, 0);
  // Drawing without a printer is refused with -1 before the style is looked at.
  EXPECT_EQ(NoxDrawBarCodeW(0, 0, 200, 100, u"ABC"), 0);
  EXPECT_EQ(NoxGetErrorCode(), NOX_ERR_NO_DEVICE_CONTEXT);
  StartLabel();
  EXPECT_EQ(NoxDrawBarCodeW(10, 10, 270, 110, u"ABC"), 1) << NoxGetErrorCode();
  EXPECT_TRUE(DecodeBox({10, 10, 270, 110}, Symbology::Code128).ok);
}

TEST_F(BarCodeTest, StyleFontIsScaledFromThreeHundredDotsPerInch) {
  for (const char16_t* printer : {u"NOX Label Preview", u"NOX Desk 203"}) {
    ASSERT_EQ(NoxOpenPrinterW(printer, 1, 1), 1);
    ASSERT_EQ(NoxSetBarCodeStyleW(kCode39, 0, 0, 0, 1, 31, 0x7, u"An unusually long face name of 40 chars."), 1);
    const gdi::LOGFONTW& font = nox::CurrentBarCodeStyle().font;
    EXPECT_EQ(font.lfHeight, printer[4] == u'L' ? 31 : 31 * 203 / 300);
    EXPECT_EQ(font.lfWeight, 700);
    EXPECT_EQ(font.lfItalic, 1);
    EXPECT_EQ(font.lfUnderline, 1);
    EXPECT_EQ(std::u16string(font.lfFaceName), u"An unusually long face name of");
  }
  ASSERT_EQ(NoxSetBarCodeStyleW(kCode39, 0, 0, 0, 1, 30, 0, nullptr), 1);
  EXPECT_EQ(nox::CurrentBarCodeStyle().font.lfWeight, 400);
  EXPECT_EQ(nox::CurrentBarCodeStyle().font.lfFaceName[0], 0);
}

TEST_F(BarCodeTest, JobCarriesTheStyleIntoTheLinearEngine) {
  StartLabel();
  struct Case {
    int32_t type, ratio;
    NOX_BOOL humanReadable;
    int32_t engineType, engineRatio, checkDigit, showText;
  };
  const Case cases[] = {
      {kCode39, 25, 1, linear::kCode39, 25, 0, 1},
      {kCode39, 25, 0, linear::kCode39, 25, 0, 0},
      {kCode128, 30, 1, linear::kCode128, 30, 0, 1},
      {kUpcA, 25, 1, linear::kUpcA, 0, 1, 1},  // no ratio for retail symbols
      {kEan13, 0, 1, linear::kEan13, 0, 1, 1},
      {kPostnet, 25, 1, linear::kPostnet, 0, 1, 0},  // postal symbols print no text
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Style(c.type, c.ratio, 0, 0, c.humanReadable), 1);
    const nox::BarCodeJob job = Job();
    ASSERT_NE(job.Linear(), nullptr);
    EXPECT_EQ(job.Linear()->type, c.engineType);
    EXPECT_EQ(job.Linear()->ratio, c.engineRatio) << c.type;
    EXPECT_EQ(job.Linear()->checkDigit, c.checkDigit) << c.type;
    EXPECT_EQ(job.Linear()->checkInText, c.checkDigit) << c.type;
    EXPECT_EQ(job.Linear()->showText, c.showText) << c.type;
    // The job always draws onto white or lays bars alone onto the canvas: no white fill.
    EXPECT_EQ(job.Linear()->flags, (c.showText != 0 ? linear::kFlagOutsideMarks : 0u) | linear::kFlagKeepArea)
        << c.type;
    EXPECT_EQ(job.Linear()->orientation, 0);
  }
}

TEST_F(BarCodeTest, ResolutionOfTheFineModelsIs299AndABoxBecomesHundredthsOfAMillimetre) {
  StartLabel();
  ASSERT_EQ(Style(kCode39), 1);
  const nox::BarCodeJob job = Job();
  EXPECT_EQ(job.DotsPerInch(), 299);
  EXPECT_EQ(job.AreaOf(600, 100).right, 5096);
  EXPECT_EQ(job.AreaOf(600, 100).bottom, 849);
  // Code 39 measures as its box, whatever the data; measuring leaves the canvas alone.
  for (const char16_t* data : {u"A", u"ABCDEFGHIJ0123456789"}) {
    EXPECT_EQ(NoxGetBarCodeWidthW(0, 0, 600, 100, data), 5096);
    EXPECT_EQ(NoxGetErrorCode(), 0);
  }
  EXPECT_EQ(Canvas().Count(), 0);

  ASSERT_EQ(NoxOpenPrinterW(u"NOX Desk 203", 1, 1), 1);
  ASSERT_EQ(NoxStartLabel(), 1);
  EXPECT_EQ(Job().DotsPerInch(), 203);
  EXPECT_EQ(NoxGetBarCodeWidthW(0, 0, 203, 100, u"ABC"), 2540);
  // Widths past 16 bits are answered whole.
  EXPECT_EQ(NoxGetBarCodeWidthW(0, 0, 8000, 20, u"ABC"), 100098);
}

// Without a scratch bitmap nothing can be drawn: the call fails instead of answering
// success with an empty box.
TEST_F(BarCodeTest, BoxTooLargeForAScratchBitmapFails) {
  StartLabel();
  ASSERT_EQ(Style(kCode39), 1);
  EXPECT_EQ(NoxDrawBarCodeW(0, 0, 200000, 100000, u"A"), 0);
  EXPECT_EQ(NoxGetErrorCode(), NOX_ERR_INVALID_BITMAP_HANDLE);
  EXPECT_EQ(LinesWith("WinAPI error: CreateBitmap() failed").size(), 1u);
  EXPECT_EQ(NoxGetBarCodeWidthW(0, 0, 200000, 100000, u"A"), NOX_ERR_INVALID_BITMAP_HANDLE);
  EXPECT_EQ(Canvas().Count(), 0);
}

TEST_F(BarCodeTest, CallsWithoutPrinterTargetStyleOrRoomAreRefused) {
  EXPECT_EQ(NoxGetBarCodeWidthW(0, 0, 100, 100, u"1"), NOX_ERR_NO_DEVICE_CONTEXT);
  ASSERT_EQ(NoxOpenPrinterW(u"NOX Label Preview", 1, 1), 1);
  ASSERT_EQ(Style(kCode128), 1);
  EXPECT_EQ(NoxDrawBarCodeW(0, 0, 100, 100, u"1"), 0);  // the label is not started
  EXPECT_EQ(NoxGetErrorCode(), NOX_ERR_NO_DEVICE_CONTEXT);
  ASSERT_EQ(NoxStartLabel(), 1);
  struct Case {
    int32_t left, top, right, bottom;
    int32_t error;
  };
  const Case boxes[] = {
      {0, 0, 9, 100, -6},
      {0, 0, 100, 9, -6},
      {50, 0, 40, 100, -6},
      {0, 0, 10, 10, 0},
      {INT32_MIN, 0, INT32_MAX, 100, -6},
      {-20, -20, 100, 100, 0},
  };
  for (const Case& b : boxes) {
    EXPECT_EQ(NoxDrawBarCodeW(b.left, b.top, b.right, b.bottom, u"1"), b.error == 0 ? 1 : 0) << b.right;
    EXPECT_EQ(NoxGetErrorCode(), b.error) << b.left << " " << b.right << " " << b.bottom;
  }
  nox::ClearBarCodeStyle();
  EXPECT_EQ(NoxDrawBarCodeW(0, 0, 100, 100, u"1"), 0);
  EXPECT_EQ(NoxGetErrorCode(), NOX_ERR_BAD_BAR_CODE_STYLE);
  // A failed style call leaves no style behind.
  ASSERT_EQ(Style(kCode128), 1);
  EXPECT_EQ(Style(kCode128, 19), 0);
  EXPECT_EQ(NoxGetBarCodeWidthW(0, 0, 100, 100, u"1"), NOX_ERR_BAD_BAR_CODE_STYLE);
}

TEST_F(BarCodeTest, EmptyDataDrawsNothingAndMeasuresZero) {
  StartLabel();
  ASSERT_EQ(Style(kQrCode), 1);
  EXPECT_EQ(NoxDrawBarCodeW(0, 0, 200, 200, u""), 1);
  EXPECT_EQ(NoxDrawBarCodeW(0, 0, 200, 200, nullptr), 1);
  EXPECT_EQ(NoxDrawBarCode(0, 0, 200, 200, ""), 1);
  EXPECT_EQ(NoxGetBarCodeWidthW(0, 0, 200, 200, u""), 0);
  EXPECT_EQ(NoxGetErrorCode(), 0);
  EXPECT_EQ(Canvas().Count(), 0);
}

// Each refused drawing records its job code (logged as "Generic error") and ends as -2.
TEST_F(BarCodeTest, RefusedDataAndOptionsEndAsGenericError) {
  NoxDebugMode(nox::DEBUG_LOG);
  StartLabel();
  struct Case {
    int32_t type, option1, option2;
    std::u16string data;
    int32_t jobError;
    const char* logged;
  };
  const Case cases[] = {
      {kUpcA, 0, 0, u"123456789012", 1, "Error 1: Generic error"},
      {kPostnet, 0, 0, u"12345-678A", 2, "Error 2: Generic error"},
      {kCode39, 0, 0, std::u16string(81, u'A'), 1, "Error 1: Generic error"},
      {kCodabar, 0, 0, u"E12", 2, "Error 2: Generic error"},
      {kEndMarker, 0, 0, u"1", 3, "Error: Invalid bar code type (14)"},
      {kMaxiCode, 1, 0, u"1", 9, "Error 9: Generic error"},
      {kMaxiCode, 6, 0, u"1", 9, "Error 9: Generic error"},
      {kDataMatrix, 1, 7, u"1", 9, "Error 9: Generic error"},
      {kDataMatrix, 2, 0, u"1", 9, "Error 9: Generic error"},
      {kDataMatrix, 0, 25, u"1", 9, "Error 9: Generic error"},
      {kPdf417, 0, 9, u"1", 9, "Error 9: Generic error"},
      {kPdf417, 5, 0, u"1", 9, "Error 9: Generic error"},
      {kPdf417, -1, 0, u"1", 9, "Error 9: Generic error"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Style(c.type, 0, c.option1, c.option2), 1) << c.type;
    const size_t before = LinesWith(c.logged).size();
    EXPECT_EQ(NoxDrawBarCodeW(10, 10, 270, 270, c.data.c_str()), 0) << c.type;
    EXPECT_EQ(NoxGetErrorCode(), NOX_ERR_GENERIC) << c.type;
    EXPECT_EQ(LinesWith(c.logged).size(), before + 1) << c.type << " " << c.logged;
    EXPECT_EQ(NoxGetBarCodeWidthW(10, 10, 270, 270, c.data.c_str()), NOX_ERR_GENERIC) << c.type;
  }
  EXPECT_EQ(Canvas().Count(), 0);
  // An engine failure is reported with the engine's text.
  ASSERT_EQ(Style(kCode39), 1);
  EXPECT_EQ(NoxDrawBarCodeW(10, 10, 270, 110, u"A!"), 0);
  EXPECT_EQ(NoxGetErrorCode(), NOX_ERR_GENERIC);
  EXPECT_EQ(LinesWith("Error: DrawBarcode error 4: Illegal Character in data").size(), 1u);
  // POSTNET 12345-6789 reaches the engine as nine digits, which its eleven-digit form refuses.
  ASSERT_EQ(Style(kPostnet), 1);
  EXPECT_EQ(NoxDrawBarCodeW(10, 10, 270, 60, u"12345-6789"), 0);
  EXPECT_EQ(LinesWith("Debug: Drawing bar code '123456789'").size(), 1u);
  EXPECT_EQ(LinesWith("DrawBarcode error 1: Invalid data length").size(), 1u);
}

// Data that would print a symbol holding something else is refused as an invalid
// character: "*" inside Code 39 data (a reader stops there), and characters that the
// conversion to the ANSI code page (Windows-1252) would turn into "?".
TEST_F(BarCodeTest, DataThatWouldNotReadBackIsRefused) {
  NoxDebugMode(nox::DEBUG_LOG);
  StartLabel(u"NOX Label Preview", kWideLabel);
  ASSERT_EQ(Style(kCode39), 1);
  for (const char16_t* data : {u"A*B", u"*", u"AB*"}) {
    EXPECT_EQ(NoxDrawBarCodeW(10, 10, 480, 110, data), 0);
    EXPECT_EQ(NoxGetErrorCode(), NOX_ERR_GENERIC);
  }
  EXPECT_EQ(Canvas().Count(), 0);
  // Windows-1252 leaves 0x81, 0x8D, 0x8F, 0x90 and 0x9D undefined, which convert to the C1
  // controls of the same value and back; the 27 other C1 controls have no byte, and QR
  // Code (like Data Matrix) takes them as UTF-8 under ECI 26. Each reads back as written.
  ASSERT_EQ(Style(kQrCode), 1);
  const std::u16string undefined = u"\u0081\u008d\u008f\u0090\u009d";
  int asUtf8 = 0;
  for (char16_t c = 0x80; c <= 0x9F; ++c) {
    ClearCanvas();
    const std::u16string data = std::u16string(u"AB") + c;
    const bool roundTrips = undefined.find(c) != std::u16string::npos;
    EXPECT_EQ(NoxDrawBarCodeW(10, 10, 300, 300, data.c_str()), 1) << int(c);
    EXPECT_EQ(NoxGetErrorCode(), NOX_ERR_NONE) << int(c);
    const testsupport::Decoded read = DecodeBox({10, 10, 300, 300}, Symbology::QrCode);
    EXPECT_EQ(read.text, std::string("AB") + char(0xC2) + char(c)) << int(c);
    EXPECT_EQ(read.hasEci, !roundTrips) << int(c);
    asUtf8 += read.hasEci ? 1 : 0;
  }
  EXPECT_EQ(asUtf8, 27);
  // Latin-1 letters are in the code page and read back as written.
  ClearCanvas();
  ASSERT_EQ(NoxDrawBarCodeW(10, 10, 300, 300, u"\u00e9t\u00e9 \u00c5\u00ff"), 1);
  const testsupport::Decoded decoded = DecodeBox({10, 10, 300, 300}, Symbology::QrCode);
  ASSERT_TRUE(decoded.ok) << decoded.error;
  EXPECT_EQ(decoded.bytes, (std::vector<uint8_t>{0xE9, 't', 0xE9, ' ', 0xC5, 0xFF}));
}

// A two-dimensional symbol larger than its box would be cut off: the drawing is refused
// with the code of a box too small and leaves the canvas as it was; in a box that holds
// it the same symbol is drawn. Measuring gives its width either way (how a caller learns
// the box it needs).
TEST_F(BarCodeTest, TwoDimensionalSymbolLargerThanItsBoxIsRefused) {
  NoxDebugMode(nox::DEBUG_LOG);
  StartLabel(u"NOX Label Preview", kWideLabel);
  struct Case {
    int32_t type, option1, option2;
    std::u16string data;
    int32_t small, large;  // square box sides in dots
  };
  const Case cases[] = {
      {kDataMatrix, 0, 20, u"A", 200, 480},                          // 104 x 104 modules of 4 dots
      {kPdf417, 0, 0, std::u16string(1847, u'7'), 480, 0},           // taller than the label
      {kPdf417, 0, 0, u"PDF417", 100, 480},
      {kMaxiCode, 0, 0, u"MAXICODE", 299, 300},                      // one inch square
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Style(c.type, 0, c.option1, c.option2), 1) << c.type;
    ClearCanvas();
    const size_t reported = LinesWith("does not fit its box").size();
    EXPECT_EQ(NoxDrawBarCodeW(5, 5, 5 + c.small, 5 + c.small, c.data.c_str()), 0) << c.type;
    EXPECT_EQ(NoxGetErrorCode(), NOX_ERR_BAD_BAR_CODE_STYLE) << c.type;
    EXPECT_EQ(LinesWith("does not fit its box").size(), reported + 1) << c.type;
    EXPECT_EQ(Canvas().Count(), 0) << c.type;
    const int32_t width = NoxGetBarCodeWidthW(5, 5, 5 + c.small, 5 + c.small, c.data.c_str());
    EXPECT_GT(width * 300 / 2540, c.small) << c.type;
    if (c.large == 0) continue;
    EXPECT_EQ(NoxDrawBarCodeW(5, 5, 5 + c.large, 5 + c.large, c.data.c_str()), 1) << c.type;
    EXPECT_GT(Canvas().Count(), 0) << c.type;
    EXPECT_EQ(NoxGetBarCodeWidthW(5, 5, 5 + c.large, 5 + c.large, c.data.c_str()), width) << c.type;
  }
}

// Interleaved 2 of 5 pads an odd digit count with a leading "0": the text shows it.
TEST_F(BarCodeTest, InterleavedTwoOfFiveTextShowsTheEncodedDigits) {
  StartLabel(u"NOX Label Preview", kWideLabel);
  ASSERT_EQ(Style(kItf, 0, 0, 0, 1), 1);
  ClearCanvas();
  nox::BarCodeJob job = Job();
  gdi::MemoryCanvas scratch(480, 150);
  ASSERT_TRUE(job.DrawInBox(scratch.dc(), 480, 150, u"12345"));
  EXPECT_EQ(std::u16string(job.Linear()->printedText), u"012345");
  ASSERT_EQ(NoxDrawBarCodeW(10, 10, 490, 160, u"12345"), 1);
  const testsupport::Decoded decoded = DecodeBox({10, 10, 490, 160}, Symbology::Itf);
  ASSERT_TRUE(decoded.ok) << decoded.error;
  EXPECT_EQ(decoded.text, "012345");
}

// With a large text size the EAN/UPC digit groups get a smaller font rather than being
// cut by their boxes beside the guard bars: the edge columns of each group's box stay
// white in the text line, and the symbol still reads.
TEST_F(BarCodeTest, RetailDigitGroupsFitBetweenTheGuardBars) {
  StartLabel(u"NOX Label Preview", kWideLabel);
  struct Case {
    int32_t type;
    const char16_t* data;
    Symbology symbology;
    double groups[2][2];  // each group's box in modules of the 115-module string
  };
  const Case cases[] = {
      {kEan13, u"400638133393", Symbology::Ean13, {{13.5, 55.5}, {59.5, 101.5}}},
      {kUpcA, u"03600029145", Symbology::UpcA, {{20.5, 55.5}, {59.5, 94.5}}},
  };
  const int32_t width = 460, height = 400;
  const double module = double(width) / 115;
  for (const Case& c : cases) {
    for (int32_t textSize : {8, 30}) {
      ClearCanvas();
      ASSERT_EQ(NoxSetBarCodeStyleW(c.type, 0, 0, 0, 1, textSize, 0, u"Arial"), 1);
      ASSERT_EQ(NoxDrawBarCodeW(0, 0, width, height, c.data), 1) << textSize;
      const Dots dots = Canvas();
      const int32_t line = textSize * 2 * 20 * 300 / 2540;  // 0.4 mm a unit of the size
      for (const auto& group : c.groups) {
        const int32_t first = int32_t(std::ceil(group[0] * module));
        const int32_t last = int32_t(std::floor(group[1] * module)) - 1;
        for (int32_t y = height - line; y < height; ++y) {
          EXPECT_FALSE(dots.At(first, y)) << textSize << " size, column " << first << " row " << y;
          EXPECT_FALSE(dots.At(last, y)) << textSize << " size, column " << last << " row " << y;
        }
      }
      EXPECT_TRUE(DecodeBox({0, 0, width, height}, c.symbology).ok) << textSize;
    }
  }
}

// Upper-cased, whole and accepted data reaches the engine as prepared and is drawn.
TEST_F(BarCodeTest, PreparedDataReachesTheLinearEngine) {
  StartLabel(u"NOX Label Preview", kWideLabel);
  struct Case {
    int32_t type;
    std::u16string data, engineText;
  };
  const Case cases[] = {
      {kCode39, u"abc", u"ABC"},           {kCode39, std::u16string(80, u'z'), std::u16string(80, u'Z')},
      {kCodabar, u"A123B", u"A123B"},      {kUpcA, u"12345", u"00000012345"},
      {kEan13, u"12345", u"000000012345"}, {kPostnet, u"12345-67890-1", u"12345678901"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Style(c.type), 1);
    nox::BarCodeJob job = Job();
    ClearCanvas();
    ASSERT_TRUE(job.DrawInBox(ThePrinter().TargetDC(), 2000, 200, c.data.c_str())) << c.type;
    EXPECT_EQ(std::u16string(job.Linear()->text), c.engineText) << c.type;
    EXPECT_EQ(job.Linear()->result, linear::kResultOk) << c.type;
    EXPECT_GT(Canvas().Count(), 0) << c.type;
  }
}

TEST_F(BarCodeTest, TwoDimensionalOptionsReachTheEngine) {
  StartLabel();
  struct Case {
    int32_t type, option1, option2;
    int32_t engineOption1, engineOption2;
  };
  const Case cases[] = {
      {kMaxiCode, 0, 0, 5, 0}, {kMaxiCode, 4, 0, 4, 0},   {kMaxiCode, 5, 3, 5, 0},
      {kPdf417, 4, 8, 4, 8},   {kDataMatrix, 1, 6, 1, 6}, {kDataMatrix, 0, 24, 0, 24},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Style(c.type, 0, c.option1, c.option2), 1);
    const nox::BarCodeJob job = Job();
    ASSERT_NE(job.Matrix(), nullptr);
    EXPECT_EQ(job.Matrix()->option1, c.engineOption1) << c.type;
    EXPECT_EQ(job.Matrix()->option2, c.engineOption2) << c.type;
    EXPECT_EQ(job.Matrix()->orientation, 0);
  }
  // MaxiCode option 0 is drawn in mode 5 and reads back.
  StartLabel(u"NOX Label Preview", kWideLabel);
  ASSERT_EQ(Style(kMaxiCode), 1);
  ASSERT_EQ(NoxDrawBarCodeW(0, 0, 320, 320, u"MODE FIVE 123"), 1) << NoxGetErrorCode();
  const testsupport::Decoded decoded = DecodeBox({0, 0, 320, 320}, Symbology::MaxiCode);
  ASSERT_TRUE(decoded.ok) << decoded.error;
  EXPECT_EQ(decoded.text, "MODE FIVE 123");
}

TEST_F(BarCodeTest, QrCodeModeIsChosenFromTheText) {
  StartLabel();
  ASSERT_EQ(NoxSetBarCodeStyleW(kQrCode, 0, 0, 0, 0, 0, 0, u""), 1);
  struct Case {
    const char16_t* data;
    int32_t mode;
    std::string read;
  };
  const Case cases[] = {
      {u"12345", nox::kQrModeNumeric, "12345"},
      {u"ABC-123", nox::kQrModeAlphanumeric, "ABC-123"},
      {u"abc", nox::kQrModeByte, "abc"},
      {u"ABC 123", nox::kQrModeByte, "ABC 123"},
  };
  for (const Case& c : cases) {
    nox::BarCodeJob job = Job();
    ClearCanvas();
    ASSERT_TRUE(job.DrawInBox(ThePrinter().TargetDC(), 250, 250, c.data));
    EXPECT_EQ(job.Matrix()->option1, c.mode) << c.read;
    const testsupport::Decoded decoded = DecodeBox({0, 0, 250, 250}, Symbology::QrCode);
    ASSERT_TRUE(decoded.ok) << c.read;
    EXPECT_EQ(decoded.text, c.read);
  }
}

// The module width fills 90 % of the shorter side (as whole dots allow), never more
// than the box, and a box too small for 14-mil modules is refused.
TEST_F(BarCodeTest, QrCodeFitsTheShorterSideOfItsBox) {
  for (const char16_t* printer : {u"NOX Label Preview", u"NOX Desk 203"}) {
    StartLabel(printer, kWideLabel);
    ASSERT_EQ(Style(kQrCode), 1);
    for (int32_t side : {100, 167, 250, 292, 293, 334, 416, 440}) {
      if (5 + side > NoxGetLabelWidth()) continue;
      ClearCanvas();
      const int32_t height = side + 30;  // the longer side does not count
      ASSERT_EQ(NoxDrawBarCodeW(5, 7, 5 + side, 7 + height, u"12345"), 1) << side;
      const gdi::RECT bounds = Canvas().Bounds();
      EXPECT_EQ(bounds.left, 5);
      EXPECT_EQ(bounds.top, 7);
      const int32_t drawn = bounds.bottom - bounds.top;
      EXPECT_EQ(bounds.right - bounds.left, drawn);
      EXPECT_LE(drawn, side) << side;
      EXPECT_GE(drawn, side * 8 / 10) << side;
      EXPECT_EQ(drawn % 21, 0) << side;  // version 1: whole dots per module
      EXPECT_TRUE(DecodeBox({5, 7, 5 + side, 7 + height}, Symbology::QrCode).ok) << side;
      // Its width is measured as printed.
      EXPECT_EQ(NoxGetBarCodeWidthW(5, 7, 5 + side, 7 + height, u"12345"),
                int32_t(double(drawn) * 2540 / Job().DotsPerInch()));
    }
    const size_t reported = LinesWith("DrawBarcode error 1: Invalid data length").size();
    EXPECT_EQ(NoxDrawBarCodeW(0, 0, 40, 40, u"12345"), 0);
    EXPECT_EQ(NoxGetErrorCode(), NOX_ERR_GENERIC);
    EXPECT_EQ(LinesWith("DrawBarcode error 1: Invalid data length").size(), reported + 1);
  }
}

TEST_F(BarCodeTest, TurnedBoxGetsAScratchBitmapOfItsSidesExchanged) {
  StartLabel();
  ASSERT_EQ(Style(kCode128), 1);
  for (int32_t turns = 0; turns < 4; ++turns) {
    ClearCanvas();
    NoxSetRotation(turns);
    const gdi::RECT box{-20 + 0, 30, 280, 130};  // 300 x 100, partly off the canvas on the left
    ASSERT_EQ(NoxDrawBarCodeW(box.left, box.top, box.right, box.bottom, u"ROT"), 1) << turns;
    const Dots dots = Canvas();
    const gdi::RECT bounds = dots.Bounds();
    // The symbol fills its box and nothing outside it.
    EXPECT_EQ(dots.CountIn(0, 0, kCanvasWidth, kCanvasHeight), dots.CountIn(0, 30, 280, 130)) << turns;
    if (turns % 2 == 1) {
      // The symbol's length runs down the box, its bars across the whole box.
      EXPECT_GT(bounds.bottom - bounds.top, 90) << turns;
      EXPECT_EQ(bounds.left, 0) << turns;
      EXPECT_GE(bounds.right, 279) << turns;
    } else {
      // Bars from the box's top to its bottom (the viewport's truncation may cost a row).
      EXPECT_LE(bounds.top, 31) << turns;
      EXPECT_GE(bounds.bottom, 129) << turns;
    }
  }
  // Upright in a crosswise box the symbol can be read once turned back.
  for (int32_t turns = 0; turns < 4; ++turns) {
    ClearCanvas();
    NoxSetRotation(turns);
    const bool crosswise = turns % 2 == 1;
    const gdi::RECT box = crosswise ? gdi::RECT{20, 20, 140, 620} : gdi::RECT{10, 20, 270, 140};
    ASSERT_EQ(NoxDrawBarCodeW(box.left, box.top, box.right, box.bottom, u"Turn 123"), 1);
    const testsupport::Decoded decoded = DecodeBox(box, Symbology::Code128, turns);
    ASSERT_TRUE(decoded.ok) << turns;
    EXPECT_EQ(decoded.text, "Turn 123");
  }
}

TEST_F(BarCodeTest, OnlyBlackModulesMarkTheCanvas) {
  StartLabel();
  ASSERT_EQ(Style(kDataMatrix), 1);
  // Black stripe under the box: the white parts of the symbol must not erase it.
  gdi::PatBlt(ThePrinter().TargetDC(), 0, 40, kCanvasWidth, 10, gdi::BLACKNESS);
  const Dots before = Canvas();
  ASSERT_EQ(NoxDrawBarCodeW(20, 20, 200, 200, u"AND"), 1);
  const Dots after = Canvas();
  for (int32_t y = 40; y < 50; ++y) {
    for (int32_t x = 0; x < kCanvasWidth; ++x) ASSERT_TRUE(after.At(x, y)) << x << "," << y;
  }
  EXPECT_GT(after.Count(), before.Count());
}

TEST_F(BarCodeTest, NarrowFormsConvertTheirStrings) {
  StartLabel();
  ASSERT_EQ(NoxSetBarCodeStyle(kCode39, 25, 0, 0, 1, 8, 0, "Arial"), 1);
  EXPECT_EQ(nox::CurrentBarCodeStyle().ratio, 25);
  EXPECT_EQ(std::u16string(nox::CurrentBarCodeStyle().font.lfFaceName), u"Arial");
  ASSERT_EQ(NoxDrawBarCode(10, 10, 270, 130, "abc"), 1);
  const testsupport::Decoded decoded = DecodeBox({10, 10, 270, 130}, Symbology::Code39);
  ASSERT_TRUE(decoded.ok);
  EXPECT_EQ(decoded.text, "ABC");
  EXPECT_EQ(NoxGetBarCodeWidth(0, 0, 600, 100, "abc"), 5096);
  // Strings that do not fit their conversion buffers fail the call.
  EXPECT_EQ(NoxDrawBarCode(10, 10, 270, 130, std::string(256, 'A').c_str()), 0);
  EXPECT_EQ(NoxGetErrorCode(), NOX_ERR_GENERIC);
  EXPECT_EQ(NoxGetBarCodeWidth(10, 10, 270, 130, std::string(256, 'A').c_str()), NOX_ERR_GENERIC);
  EXPECT_EQ(NoxSetBarCodeStyle(kCode39, 0, 0, 0, 0, 30, 0, std::string(32, 'F').c_str()), 0);
  EXPECT_EQ(NoxGetErrorCode(), NOX_ERR_GENERIC);
  EXPECT_FALSE(nox::CurrentBarCodeStyle().set);
}

TEST_F(BarCodeTest, TraceLinesOfTheExports) {
  StartLabel();
  NoxDebugMode(nox::DEBUG_LOG | nox::DEBUG_ENTER_EXIT);
  ASSERT_EQ(NoxSetBarCodeStyle(kCode128, 0, 0, 0, 1, 8, 0, "Arial"), 1);
  ASSERT_EQ(NoxDrawBarCode(10, 10, 270, 130, "abc"), 1);
  EXPECT_EQ(NoxGetBarCodeWidth(0, 0, 600, 100, "abc"), 5096);
  const std::vector<std::string> expected = {
      "Enter: API NoxSetBarCodeStyle(4, 0, 0, 0, TRUE, 8, 0, 'Arial') - NoxApi7x(",
      " Exit: API NoxSetBarCodeStyle() returned TRUE - NoxApi7x(",
      "Enter: API NoxDrawBarCode(10, 10, 270, 130, 'abc') - NoxApi7x(",
      "   Debug: Drawing bar code 'abc' - BarClass(",
      " Exit: API NoxDrawBarCode() returned TRUE - NoxApi7x(",
      "Enter: API NoxGetBarCodeWidth(0, 0, 600, 100, 'abc') - NoxApi7x(",
      " Exit: API NoxGetBarCodeWidth() returned 5096 - NoxApi7x(",
  };
  size_t next = 0;
  for (const std::string& line : MessageLines()) {
    if (next < expected.size() && line.rfind(expected[next], 0) == 0) ++next;
  }
  EXPECT_EQ(next, expected.size()) << "missing: " << (next < expected.size() ? expected[next] : "");
}

// ---- GS1 element strings and MaxiCode carrier messages ----
// Every refusal ends as -2 with its job code (or engine code) and a report naming what
// was wrong, and draws nothing; a good element string reaches the engines with FNC1 and
// its separators, GS1-128 with its text in brackets.

struct BadInput {
  int32_t type, option1;
  std::u16string data;
  const char* logged;  // the job code's line, or the engine's report
  const char* report;  // what names the fault; nullptr: the line above says it all
};

TEST_F(BarCodeTest, BadInputsFailWithTheirCodeAndDrawNothing) {
  NoxDebugMode(nox::DEBUG_LOG);
  StartLabel();
  const BadInput cases[] = {
      {NOX_BARCODE_GS1_128, 0, u"(19)123456", "Error 11: Generic error", "GS1 AI (19): unknown AI"},
      {NOX_BARCODE_GS1_DATA_MATRIX, 0, u"(01)0952123454321", "Error 12: Generic error",
       "GS1 AI (01): value of the wrong length"},
      {NOX_BARCODE_GS1_QR_CODE, 0, u"(01)09521234543214", "Error 14: Generic error", "GS1 AI (01): wrong check digit"},
      {NOX_BARCODE_GS1_128, 0, u"(00)095212345678901230", "Error 14: Generic error", "GS1 AI (00): wrong check digit"},
      {NOX_BARCODE_GS1_128, 0, u"(414)9521234500007", "Error 14: Generic error", "GS1 AI (414): wrong check digit"},
      {NOX_BARCODE_GS1_QR_CODE, 0, u"(3103)00075A", "Error 13: Generic error",
       "GS1 AI (3103): character the AI does not allow"},
      {NOX_BARCODE_GS1_DATA_MATRIX, 0, u"(17)261331", "Error 15: Generic error", "GS1 AI (17): not a date"},
      // Without a bracket at the start the string is read in the raw form.
      {NOX_BARCODE_GS1_128, 0, u"01)09521234543213", "Error 13: Generic error",
       "GS1 AI (01): character the AI does not allow"},
      {NOX_BARCODE_GS1_128, 0, u"1912345678", "Error 11: Generic error", "GS1 AI (1912): unknown AI"},
      {NOX_BARCODE_GS1_128, 0, u"(01", "Error 10: Generic error", "GS1 element string: not an element string"},
      {NOX_BARCODE_GS1_QR_CODE, 0, u"(10)", "Error 10: Generic error", "GS1 AI (10): not an element string"},
      // Raw form without the GS after the batch: (10) runs on into the expiry date.
      {NOX_BARCODE_GS1_128, 0, u"010952123454321310BATCH1234567890ABC17261231", "Error 12: Generic error",
       "GS1 AI (10): value of the wrong length (a separator missing?)"},
      // GS1-128 holds 48 data characters.
      {NOX_BARCODE_GS1_128, 0, u"(10)ABCDEFGHIJKLMNOPQRST(21)ABCDEFGHIJKLMNOPQRST(240)12345", "Error 1: Generic error",
       nullptr},
      {kMaxiCode, NOX_MAXICODE_MODE_NUMERIC_POSTCODE, u"[)>\x1E" u"01\x1D" u"961234\x1D" u"840", "DrawBarcode error 12: MaxiCode carrier message",
       nullptr},
      {kMaxiCode, NOX_MAXICODE_MODE_NUMERIC_POSTCODE, u"12345\x1D" u"84\x1D" u"001\x1Dxyz", "DrawBarcode error 12: MaxiCode carrier message", nullptr},
      {kMaxiCode, NOX_MAXICODE_MODE_ALPHANUMERIC_POSTCODE, u"AB1\x1D" u"826\x1D" u"00X\x1Dxyz", "DrawBarcode error 12: MaxiCode carrier message", nullptr},
      {kMaxiCode, NOX_MAXICODE_MODE_NUMERIC_POSTCODE, u"1234567890\x1D" u"840\x1D" u"001\x1Dxyz", "DrawBarcode error 13: MaxiCode postal code", nullptr},
      {kMaxiCode, NOX_MAXICODE_MODE_NUMERIC_POSTCODE, u"1234A\x1D" u"840\x1D" u"001\x1Dxyz", "DrawBarcode error 13: MaxiCode postal code", nullptr},
      {kMaxiCode, NOX_MAXICODE_MODE_ALPHANUMERIC_POSTCODE, u"ABC1234\x1D" u"826\x1D" u"001\x1Dxyz", "DrawBarcode error 13: MaxiCode postal code", nullptr},
      {kMaxiCode, NOX_MAXICODE_MODE_ALPHANUMERIC_POSTCODE, u"ab1\x1D" u"826\x1D" u"001\x1Dxyz", "DrawBarcode error 13: MaxiCode postal code", nullptr},
  };
  for (const BadInput& c : cases) {
    const std::string data(c.data.begin(), c.data.end());
    ASSERT_EQ(Style(c.type, 0, c.option1), 1) << data;
    const size_t before = LinesWith(c.logged).size();
    const size_t reportsBefore = c.report ? LinesWith(c.report).size() : 0;
    EXPECT_EQ(NoxDrawBarCodeW(10, 10, 270, 270, c.data.c_str()), 0) << data;
    EXPECT_EQ(NoxGetErrorCode(), NOX_ERR_GENERIC) << data;
    EXPECT_EQ(LinesWith(c.logged).size(), before + 1) << data << ": " << c.logged;
    if (c.report) {
      EXPECT_EQ(LinesWith(c.report).size(), reportsBefore + 1) << data << ": " << c.report;
    }
    EXPECT_EQ(NoxGetBarCodeWidthW(10, 10, 270, 270, c.data.c_str()), NOX_ERR_GENERIC) << data;
  }
  EXPECT_EQ(Canvas().Count(), 0);
}

TEST_F(BarCodeTest, ElementStringsReachTheEnginesWithTheirSeparators) {
  StartLabel(u"NOX Label Preview", 14);
  const std::u16string data = u"(01)09521234543213(10)AB12(17)261231";
  {
    ASSERT_EQ(Style(NOX_BARCODE_GS1_128, 0, 0, 0, 1), 1);
    nox::BarCodeJob job = Job();
    ASSERT_TRUE(job.DrawInBox(ThePrinter().TargetDC(), 2000, 200, data.c_str()));
    // FNC1 first and after the batch, the text as written.
    EXPECT_EQ(std::u16string(job.Linear()->text), u"\u00CC" u"010952123454321310AB12\u00CC" u"17261231");
    EXPECT_EQ(std::u16string(job.Linear()->printedText), data);
  }
  for (int32_t type : {NOX_BARCODE_GS1_DATA_MATRIX, NOX_BARCODE_GS1_QR_CODE}) {
    ASSERT_EQ(Style(type), 1);
    nox::BarCodeJob job = Job();
    ASSERT_TRUE(job.DrawInBox(ThePrinter().TargetDC(), 400, 400, data.c_str())) << type;
    EXPECT_EQ(std::u16string(job.Matrix()->data), u"010952123454321310AB12\x1D" u"17261231") << type;
    EXPECT_EQ(job.Matrix()->flags & matrix::kMatrixFlagGs1, matrix::kMatrixFlagGs1) << type;
  }
}

}  // namespace
