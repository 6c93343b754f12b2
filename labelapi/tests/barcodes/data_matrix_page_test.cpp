// Data Matrix printed through the exports in a 20 mm box at the top left of a label, read
// back from the printed page: upper case, digits and spaces mixed, the texts on which the
// automatic choice switches between C40 and ASCII. libdmtx reads the whole page;
// zxing-cpp 1.4 reads the symbol cropped with a margin, since it finds a Data Matrix only
// where the symbol crosses the middle row of the image (a symbol in a top corner of a
// page is not found, whoever encoded it).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "labelapi/barcodes/barcode_style.h"
#include "testsupport/barcode_decode.h"
#include "testsupport/dmtx_decode.h"
#include "testsupport/drawing_fixture.h"
#include "testsupport/printed_page.h"

namespace {

using testsupport::GreyImage;

constexpr int32_t kDataMatrix = 22;
constexpr int32_t kRetailLabel = 24;  // 1.35 x 1.50 in, room for the box with white around it
constexpr int kMargin = 20;           // white around the cropped symbol, more than its quiet zone

// The smallest rectangle holding every black dot: the symbol, which takes the top left
// of its box at the library's 16 mil modules.
gdi::RECT InkBounds(const GreyImage& image) {
  gdi::RECT r{image.width, image.height, 0, 0};
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (!testsupport::Black(image, x, y)) continue;
      r = {std::min(r.left, x), std::min(r.top, y), std::max(r.right, x + 1), std::max(r.bottom, y + 1)};
    }
  }
  return r;
}

struct PrintedSymbol {
  GreyImage page;  // the label's canvas as the page holds it
  gdi::RECT box;
};

class DataMatrixPageTest : public DrawingFixture {
 protected:
  void TearDown() override {
    nox::ClearBarCodeStyle();
    DrawingFixture::TearDown();
  }

  // Prints `text` as a square Data Matrix in a 20 mm box 2 mm from the top left corner.
  static PrintedSymbol Print(const char16_t* printer, const std::string& text) {
    PrintedSymbol printed;
    EXPECT_EQ(NoxOpenPrinterW(printer, kRetailLabel, 1), 1) << NoxGetErrorCode();
    EXPECT_EQ(NoxSetBarCodeStyleW(kDataMatrix, 0, 0, 0, 0, 8, 0, u"Arial"), 1);
    const int32_t dpi = NoxGetPrinterDPI();
    const int32_t corner = dpi * 2 * 10 / 254, side = dpi * 20 * 10 / 254;
    printed.box = {corner, corner, corner + side, corner + side};
    EXPECT_EQ(NoxStartLabel(), 1);
    const std::u16string wide(text.begin(), text.end());
    EXPECT_EQ(NoxDrawBarCodeW(printed.box.left, printed.box.top, printed.box.right, printed.box.bottom, wide.c_str()), 1)
        << NoxGetErrorCode();
    EXPECT_EQ(NoxEndLabel(), 1);
    const std::u16string name(printer);
    const Picture picture = LoadPicture(Pages(std::string(name.begin(), name.end())).back());
    EXPECT_TRUE(picture.ok);
    if (picture.ok) printed.page = testsupport::CanvasFromPage(picture, ThePrinter().Label());
    return printed;
  }

  // Both readers agree on the text: libdmtx from the whole page, zxing-cpp from the crop.
  static void ExpectReadBack(const char16_t* printer, const std::string& text) {
    const PrintedSymbol printed = Print(printer, text);
    ASSERT_GT(printed.page.width, 0);
    const std::string where = "'" + text + "' at " + std::to_string(NoxGetPrinterDPI()) + " dpi";
    const testsupport::Decoded whole = testsupport::DecodeWithLibdmtx(printed.page);
    ASSERT_TRUE(whole.ok) << where << ": libdmtx: " << whole.error;
    EXPECT_EQ(whole.text, text) << where;
    const GreyImage cropped = testsupport::CropWithMargin(printed.page, InkBounds(printed.page), kMargin);
    const testsupport::Decoded zxing = testsupport::Decode(cropped, testsupport::Symbology::DataMatrix);
    ASSERT_TRUE(zxing.ok) << where << ": zxing-cpp: " << zxing.error;
    EXPECT_EQ(std::string(zxing.bytes.begin(), zxing.bytes.end()), text) << where;
  }
};

const char16_t* const kPrinters[] = {u"NOX Desk 203", u"NOX Label Preview"};

TEST_F(DataMatrixPageTest, ReportedDockLabelReadsFromThePage) {
  for (const char16_t* printer : kPrinters) ExpectReadBack(printer, "NOX 0042 DOCK 7");
}

// One text of every length from 1 to 40, runs of letters, digits and spaces mixed.
TEST_F(DataMatrixPageTest, MixedUpperCaseDigitsAndSpacesReadFromThePage) {
  static const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ";
  std::mt19937 rng(42);
  for (size_t length = 1; length <= 40; ++length) {
    std::string text;
    while (text.size() < length) text += kAlphabet[rng() % kAlphabet.size()];
    for (const char16_t* printer : kPrinters) ExpectReadBack(printer, text);
  }
}

}  // namespace
