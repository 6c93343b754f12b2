// Device modes: the driver's merge and the page a device mode describes.
#include <gtest/gtest.h>

#include "platform/spool/device_mode.h"
#include "platform/spool/spool.h"
#include "testsupport/spool_test_support.h"

namespace {

using namespace spool;

// Opens a printer whose section sets neither driver nor dpi, so the tests see the defaults, 300
// dpi among them.
class DeviceModes : public testing::Test {
 protected:
  void SetUp() override {
    // Written before the printer is opened, because OpenPrinterW finds the name through this
    // configuration.
    spooltest::WritePrinterConfig("[Label 300]\n[Label 203]\ndriver = Tessaly Hazel\ndpi = 203\n");
    ASSERT_TRUE(OpenPrinterW(u"Label 300", &printer_, nullptr));
  }
  void TearDown() override {
    ClosePrinter(printer_);
    // Emptied again, so that these printers don't turn up in other tests.
    spooltest::WritePrinterConfig("");
  }
  HANDLE printer_ = 0;
};

// The fields the label library sets before printing a label.
DEVMODEW LabelMode(DEVMODEW mode) {
  // Replaces the bits of the mode passed in instead of adding to them. DM_PRINTQUALITY is not
  // among them, so the 600 set below is not marked as given.
  mode.dmFields = DM_ORIENTATION | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_FORMNAME | DM_DITHERTYPE;
  mode.dmOrientation = DMORIENT_PORTRAIT;
  // Tenths of a millimetre: 890 x 280 is a label 89 mm long and 28 mm wide.
  mode.dmPaperLength = 890;
  mode.dmPaperWidth = 280;
  CopyName(u"NOX-FW 300 DPI wide(2.13x7.50)", mode.dmFormName, CCHFORMNAME);
  mode.dmDitherType = DMDITHER_NONE;
  mode.dmPrintQuality = 600;  // not the printer's: ignored
  return mode;
}

TEST_F(DeviceModes, DocumentPropertiesMergesTheLibrarysFieldsInPlace) {
  // With no buffers and no mode bits the call only answers how many bytes a device mode takes.
  EXPECT_EQ(DocumentPropertiesW(nullptr, printer_, u"Label 300", nullptr, nullptr, 0), int32_t(sizeof(DEVMODEW)));

  spooltest::Info2 info = spooltest::GetInfo2(printer_);
  ASSERT_NE(info.info, nullptr);
  DEVMODEW* mode = info.info->pDevMode;
  *mode = LabelMode(*mode);
  // Input and output are the same structure, so the merge must not overwrite a field before it has
  // read it.
  ASSERT_EQ(DocumentPropertiesW(nullptr, printer_, u"Label 300", mode, mode, DM_IN_BUFFER | DM_OUT_BUFFER), IDOK);
  EXPECT_EQ(mode->dmPaperLength, 890);
  EXPECT_EQ(mode->dmPaperWidth, 280);
  EXPECT_EQ(mode->dmOrientation, DMORIENT_PORTRAIT);
  EXPECT_EQ(mode->dmDitherType, DMDITHER_NONE);
  EXPECT_EQ(spooltest::Narrow(mode->dmFormName), "NOX-FW 300 DPI wide(2.13x7.50)");
  // The printer's 300 dpi comes out, not the 600 of the input.
  EXPECT_EQ(mode->dmPrintQuality, 300);
  DWORD wanted = DM_ORIENTATION | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_FORMNAME | DM_DITHERTYPE | DM_PRINTQUALITY;
  // Masked, because the driver may set further bits; only these have to be there.
  EXPECT_EQ(mode->dmFields & wanted, wanted);

  // Without DM_IN_BUFFER the input is not looked at: the printer's default comes out.
  DEVMODEW out;
  ASSERT_EQ(DocumentPropertiesW(nullptr, printer_, nullptr, &out, mode, DM_OUT_BUFFER), IDOK);
  // mode still has its paper length marked after the merge, so the bit would show up here if the
  // input had been read.
  EXPECT_EQ(out.dmFields & DM_PAPERLENGTH, 0u);
}

// Failures are negative, which keeps them apart from IDOK and from a size. Three are tried: no
// printer, no output buffer although one is announced, and an input whose dmSize is too small.
TEST_F(DeviceModes, DocumentPropertiesChecksItsArguments) {
  DEVMODEW mode;
  EXPECT_LT(DocumentPropertiesW(nullptr, 0, nullptr, &mode, &mode, DM_IN_BUFFER | DM_OUT_BUFFER), 0);
  EXPECT_EQ(errno, ERROR_INVALID_HANDLE);
  EXPECT_LT(DocumentPropertiesW(nullptr, printer_, nullptr, nullptr, &mode, DM_IN_BUFFER | DM_OUT_BUFFER), 0);
  DEVMODEW shortMode;
  shortMode.dmSize = 20;
  EXPECT_LT(DocumentPropertiesW(nullptr, printer_, nullptr, &mode, &shortMode, DM_IN_BUFFER | DM_OUT_BUFFER), 0);
  EXPECT_EQ(errno, ERROR_INVALID_PARAMETER);
}

// Both fields are marked as given, so it is their values that get them left out: 7 is neither
// portrait nor landscape, and a width can't be negative. The target keeps what it had.
TEST_F(DeviceModes, MergeLeavesOutValuesOutOfRange) {
  DEVMODEW target;
  target.dmOrientation = DMORIENT_PORTRAIT;
  target.dmPaperWidth = 100;
  DEVMODEW input;
  input.dmFields = DM_ORIENTATION | DM_PAPERWIDTH;
  input.dmOrientation = 7;
  input.dmPaperWidth = -3;
  MergeDeviceMode(input, &target);
  EXPECT_EQ(target.dmOrientation, DMORIENT_PORTRAIT);
  EXPECT_EQ(target.dmPaperWidth, 100);
}

// Checks which paper wins and the dots that come of it. Width and length together win over a form,
// a known form wins over the default, and a width alone counts for nothing. Dots are cut, not
// rounded: 280 tenths at 300 dpi is 280 x 300 / 254 = 330.7, so 330.
TEST(PageForPaper, SizesInDots) {
  PrinterDescription printer300;
  printer300.dpi = 300;
  printer300.defaultFormName = u"A4";
  // Copied after the default form is set, so both printers fall back to A4 and differ in dpi only.
  PrinterDescription printer203 = printer300;
  printer203.dpi = 203;
  std::vector<Form> forms = BuiltinForms();
  Form label;
  label.name = u"Label";
  // Thousandths of a millimetre: 38 x 11 mm, which at 300 dpi is 448.8 x 129.9 and so 448 x 129
  // dots.
  label.size = {38000, 11000};
  label.imageableArea = {0, 0, 38000, 11000};
  forms.push_back(label);

  struct Case {
    const char* why;
    const PrinterDescription* printer;
    DWORD fields;
    int16_t orientation, width, length;
    const char16_t* form;
    int32_t pageWidth, pageHeight;
  };
  const Case cases[] = {
      {"paper fields", &printer300, DM_PAPERWIDTH | DM_PAPERLENGTH, 1, 280, 890, u"", 330, 1051},
      {"paper fields win over the form", &printer300, DM_PAPERWIDTH | DM_PAPERLENGTH | DM_FORMNAME, 1, 280, 890,
       u"Label", 330, 1051},
      {"at 203 dpi", &printer203, DM_PAPERWIDTH | DM_PAPERLENGTH, 1, 280, 890, u"", 223, 711},
      {"landscape", &printer300, DM_PAPERWIDTH | DM_PAPERLENGTH | DM_ORIENTATION, 2, 280, 890, u"", 1051, 330},
      {"width alone names no size", &printer300, DM_PAPERWIDTH | DM_FORMNAME, 1, 280, 0, u"Label", 448, 129},
      {"form", &printer300, DM_FORMNAME, 1, 0, 0, u"Label", 448, 129},
      {"unknown form: the default", &printer300, DM_FORMNAME, 1, 0, 0, u"Nope", 2480, 3507},
      {"nothing: the default", &printer300, 0, 1, 0, 0, u"", 2480, 3507},
  };
  for (const Case& c : cases) {
    DEVMODEW mode;
    mode.dmFields = c.fields;
    mode.dmOrientation = c.orientation;
    mode.dmPaperWidth = c.width;
    mode.dmPaperLength = c.length;
    CopyName(c.form, mode.dmFormName, CCHFORMNAME);
    // Two steps: the device mode and the forms give a paper, then the printer's dpi turns that
    // paper into dots.
    gdi::PrinterDeviceDesc page = PageForPaper(*c.printer, PaperForDeviceMode(*c.printer, mode, forms));
    EXPECT_EQ(page.pageWidth, c.pageWidth) << c.why;
    EXPECT_EQ(page.pageHeight, c.pageHeight) << c.why;
    EXPECT_EQ(page.dpiX, c.printer->dpi) << c.why;
    // The whole page is printable and starts at 0, with no margins taken off.
    EXPECT_EQ(page.printableWidth, page.pageWidth) << c.why;
    EXPECT_EQ(page.offsetX, 0) << c.why;
  }
}

}  // namespace
