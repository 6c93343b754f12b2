// GS1 element strings and MaxiCode carrier messages at the bar code exports: every
// refusal ends as -2 with its job code (or engine code) and a report naming what was
// wrong, and draws nothing; a good element string reaches the engines with FNC1 and its
// separators, GS1-128 with its text in brackets.
#include <gtest/gtest.h>

#include <string>

#include "labelapi/barcodes/barcode_data.h"
#include "labelapi/barcodes/barcode_job.h"
#include "labelapi/barcodes/barcode_style.h"
#include "testsupport/drawing_fixture.h"

namespace {

// Public type numbers (NoxApi62.h) and the MaxiCode one.
constexpr int32_t kMaxiCode = 20;

class Gs1BarCodeTest : public DrawingFixture {
 protected:
  void SetUp() override {
    DrawingFixture::SetUp();
    nox::ClearBarCodeStyle();
  }
  void TearDown() override {
    nox::ClearBarCodeStyle();
    DrawingFixture::TearDown();
  }
  static NOX_BOOL Style(int32_t type, int32_t option1 = 0, NOX_BOOL humanReadable = 0) {
    return NoxSetBarCodeStyleW(type, 0, option1, 0, humanReadable, 8, 0, u"Arial");
  }
};

struct BadInput {
  int32_t type, option1;
  std::u16string data;
  const char* logged;  // the job code's line, or the engine's report
  const char* report;  // what names the fault; nullptr: the line above says it all
};

TEST_F(Gs1BarCodeTest, BadInputsFailWithTheirCodeAndDrawNothing) {
  NoxDebugMode(nox::DEBUG_LOG);
  StartLabel();
  const BadInput cases[] = {
      {NOX_BARCODE_GS1_128, 0, u"(19)123456", "Error 11: Generic error", "GS1 AI (19): unknown AI"},
      {NOX_BARCODE_GS1_DATAMATRIX, 0, u"(01)0952123454321", "Error 12: Generic error",
       "GS1 AI (01): value of the wrong length"},
      {NOX_BARCODE_GS1_QRCODE, 0, u"(01)09521234543214", "Error 14: Generic error", "GS1 AI (01): wrong check digit"},
      {NOX_BARCODE_GS1_128, 0, u"(00)095212345678901230", "Error 14: Generic error", "GS1 AI (00): wrong check digit"},
      {NOX_BARCODE_GS1_128, 0, u"(414)9521234500007", "Error 14: Generic error", "GS1 AI (414): wrong check digit"},
      {NOX_BARCODE_GS1_QRCODE, 0, u"(3103)00075A", "Error 13: Generic error",
       "GS1 AI (3103): character the AI does not allow"},
      {NOX_BARCODE_GS1_DATAMATRIX, 0, u"(17)261331", "Error 15: Generic error", "GS1 AI (17): not a date"},
      // Without a bracket at the start the string is read in the raw form.
      {NOX_BARCODE_GS1_128, 0, u"01)09521234543213", "Error 13: Generic error",
       "GS1 AI (01): character the AI does not allow"},
      {NOX_BARCODE_GS1_128, 0, u"1912345678", "Error 11: Generic error", "GS1 AI (1912): unknown AI"},
      {NOX_BARCODE_GS1_128, 0, u"(01", "Error 10: Generic error", "GS1 element string: not an element string"},
      {NOX_BARCODE_GS1_QRCODE, 0, u"(10)", "Error 10: Generic error", "GS1 AI (10): not an element string"},
      // Raw form without the GS after the batch: (10) runs on into the expiry date.
      {NOX_BARCODE_GS1_128, 0, u"010952123454321310BATCH1234567890ABC17261231", "Error 12: Generic error",
       "GS1 AI (10): value of the wrong length (a separator missing?)"},
      // GS1-128 holds 48 data characters.
      {NOX_BARCODE_GS1_128, 0, u"(10)ABCDEFGHIJKLMNOPQRST(21)ABCDEFGHIJKLMNOPQRST(240)12345", "Error 1: Generic error",
       nullptr},
      {kMaxiCode, 2, u"[)>\x1E" u"01\x1D" u"961234\x1D" u"840", "DrawBarcode error 12: MaxiCode carrier message",
       nullptr},
      {kMaxiCode, 2, u"12345\x1D" u"84\x1D" u"001\x1Dxyz", "DrawBarcode error 12: MaxiCode carrier message", nullptr},
      {kMaxiCode, 3, u"AB1\x1D" u"826\x1D" u"00X\x1Dxyz", "DrawBarcode error 12: MaxiCode carrier message", nullptr},
      {kMaxiCode, 2, u"1234567890\x1D" u"840\x1D" u"001\x1Dxyz", "DrawBarcode error 13: MaxiCode postal code", nullptr},
      {kMaxiCode, 2, u"1234A\x1D" u"840\x1D" u"001\x1Dxyz", "DrawBarcode error 13: MaxiCode postal code", nullptr},
      {kMaxiCode, 3, u"ABC1234\x1D" u"826\x1D" u"001\x1Dxyz", "DrawBarcode error 13: MaxiCode postal code", nullptr},
      {kMaxiCode, 3, u"ab1\x1D" u"826\x1D" u"001\x1Dxyz", "DrawBarcode error 13: MaxiCode postal code", nullptr},
  };
  for (const BadInput& c : cases) {
    const std::string data(c.data.begin(), c.data.end());
    ASSERT_EQ(Style(c.type, c.option1), 1) << data;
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

TEST_F(Gs1BarCodeTest, ElementStringsReachTheEnginesWithTheirSeparators) {
  StartLabel(u"NOX Label Preview", 14);
  const std::u16string data = u"(01)09521234543213(10)AB12(17)261231";
  {
    ASSERT_EQ(Style(NOX_BARCODE_GS1_128, 0, 1), 1);
    nox::BarCodeJob job;
    job.SetUp(nox::CurrentBarCodeStyle(), ThePrinter().GetDotsPerMetre());
    ASSERT_TRUE(job.DrawInBox(ThePrinter().TargetDC(), 2000, 200, data.c_str()));
    // FNC1 first and after the batch, the text as written.
    EXPECT_EQ(std::u16string(job.Linear()->text), u"\u00CC" u"010952123454321310AB12\u00CC" u"17261231");
    EXPECT_EQ(std::u16string(job.Linear()->printedText), data);
  }
  for (int32_t type : {NOX_BARCODE_GS1_DATAMATRIX, NOX_BARCODE_GS1_QRCODE}) {
    ASSERT_EQ(Style(type), 1);
    nox::BarCodeJob job;
    job.SetUp(nox::CurrentBarCodeStyle(), ThePrinter().GetDotsPerMetre());
    ASSERT_TRUE(job.DrawInBox(ThePrinter().TargetDC(), 400, 400, data.c_str())) << type;
    EXPECT_EQ(std::u16string(job.Matrix()->data), u"010952123454321310AB12\x1D" u"17261231") << type;
    EXPECT_EQ(job.Matrix()->flags & matrix::kMatrixFlagGs1, matrix::kMatrixFlagGs1) << type;
  }
}

}  // namespace
