// The named constants of the public header select what their names say: each label
// type its catalogue entry, each symbology its bar code type, each text attribute its
// font property.
#include <gtest/gtest.h>

#include <string>

#include "NoxApi62.h"
#include "labelapi/barcodes/barcode_types.h"
#include "labelapi/drawing/fonts.h"
#include "labelapi/printing/label_catalogue.h"

namespace nox {
namespace {

// Looks up each constant by number and compares the whole description, so renumbering a constant
// or rewording a catalogue entry fails here. The wording must match exactly: one entry says "Euro
// Name Tag", another "European Name Tag Large".
TEST(PublicConstants, LabelTypesNameTheirCatalogueEntries) {
  const struct {
    int number;
    const char16_t* description;
  } cases[] = {
      {NOX_LABEL_ADDRESS, u"Address"},
      {NOX_LABEL_SHIPPING, u"Shipping"},
      {NOX_LABEL_DISKETTE, u"Diskette"},
      {NOX_LABEL_LARGE_ADDRESS_EURO, u"Large Address (Euro)"},
      {NOX_LABEL_MULTI_PURPOSE_1X2, u"1x2 Multi-Purpose"},
      {NOX_LABEL_VIDEO_CASSETTE_SPINE, u"Video Cassette Spine"},
      {NOX_LABEL_VIDEO_CASSETTE_FACE, u"Video Cassette Face"},
      {NOX_LABEL_8MM_SPINE, u"8mm Spine"},
      {NOX_LABEL_FILE_FOLDER, u"File Folder"},
      {NOX_LABEL_35MM_SLIDE, u"35mm Slide"},
      {NOX_LABEL_NAME_BADGE, u"Name Badge"},
      {NOX_LABEL_EURO_FOLDER_NARROW, u"Euro Folder Narrow"},
      {NOX_LABEL_EURO_FOLDER_WIDE, u"Euro Folder Wide"},
      {NOX_LABEL_REMOVABLE_DISK, u"Removable Disk"},
      {NOX_LABEL_ELECTRONIC_POSTAGE, u"Electronic Postage"},
      {NOX_LABEL_JEWELRY, u"Jewelry"},
      {NOX_LABEL_EURO_NAME_TAG, u"Euro Name Tag"},
      {NOX_LABEL_HANGING_FILE_FOLDER_1_3, u"Hanging File Folder 1/3 Cut"},
      {NOX_LABEL_HANGING_FILE_FOLDER_1_5, u"Hanging File Folder 1/5 Cut"},
      {NOX_LABEL_EURO_HANGING_FILE_FOLDER, u"European Hanging File Folder"},
      {NOX_LABEL_FANFOLD_CARD_STOCK, u"Fanfold Card Stock"},
      {NOX_LABEL_EURO_NAME_TAG_LARGE, u"European Name Tag Large"},
      {NOX_LABEL_RETAIL, u"Retail Label"},
      {NOX_LABEL_SECURITY_PAPER, u"Security Paper"},
      {NOX_LABEL_TOPCOATED_PAPER, u"Topcoated Paper"},
      {NOX_LABEL_RETURN_ADDRESS, u"Return Address"},
      {NOX_LABEL_ROUND, u"Round"},
      {NOX_LABEL_MULTI_PART, u"Multi-Part"},
      {NOX_LABEL_CLEAR_RETURN_ADDRESS, u"Clear Return Address"},
      {NOX_LABEL_TAMPER_PROOF, u"Tamper Proof Label"},
      {NOX_LABEL_POSTAGE, u"Postage Label"},
      {NOX_LABEL_LARGE_POSTAGE, u"Large Postage Label"},
  };
  for (const auto& c : cases) {
    // The lookup returns an optional, so its presence is asserted before it is dereferenced. A
    // missing number ends the test at once, while a wrong description is only recorded and the
    // loop goes on.
    const std::optional<LabelTypeRecord> record = GetLabelType(c.number);
    ASSERT_TRUE(record.has_value()) << c.number;
    EXPECT_EQ(record->description, c.description) << c.number;
  }
}

// A caller's symbology number is not used as the bar code type itself but translated by
// LibraryTypeOfPublicNumber. Each row ties one public constant to the type it must reach, so a
// change to either side or to the translation shows up.
TEST(PublicConstants, SymbologiesSelectTheirBarCodeTypes) {
  const struct {
    int number;
    int32_t type;
  } cases[] = {
      {NOX_BARCODE_CODE39, kBarCode39},       {NOX_BARCODE_INTERLEAVED_2_OF_5, kBarInterleaved2of5},
      {NOX_BARCODE_CODABAR, kBarCodabar},     {NOX_BARCODE_CODE128, kBarCode128},
      {NOX_BARCODE_UPC_A, kBarUpcA},          {NOX_BARCODE_UPC_E, kBarUpcE},
      {NOX_BARCODE_EAN13, kBarEan13},         {NOX_BARCODE_POSTNET, kBarPostnet},
      {NOX_BARCODE_RM4SCC, kBarRm4scc},       {NOX_BARCODE_MAXICODE, kBarMaxiCode},
      {NOX_BARCODE_PDF417, kBarPdf417},       {NOX_BARCODE_DATA_MATRIX, kBarDataMatrix},
      {NOX_BARCODE_QR_CODE, kBarQrCode},      {NOX_BARCODE_GS1_128, kBarGs1_128},
      {NOX_BARCODE_GS1_DATA_MATRIX, kBarGs1DataMatrix}, {NOX_BARCODE_GS1_QR_CODE, kBarGs1QrCode},
  };
  // The public number is printed on failure, which tells which row broke, since the loop runs
  // through all rows regardless.
  for (const auto& c : cases) EXPECT_EQ(LibraryTypeOfPublicNumber(c.number), c.type) << c.number;
}

// The attributes are bits that can be combined, and each one governs a single font property.
TEST(PublicConstants, TextAttributesSetTheirFontProperties) {
  // The first row is the plain font. The three single-bit rows show that each bit changes its own
  // property and leaves the other two at their defaults; bold, for example, gives FW_BOLD with
  // italic and underline still 0. The last row shows that the bits do not disturb each other when
  // set together.
  const struct {
    int32_t attributes;
    int32_t weight;
    int italic, underline;
  } cases[] = {
      {0, gdi::FW_NORMAL, 0, 0},
      {NOX_TEXT_BOLD, gdi::FW_BOLD, 0, 0},
      {NOX_TEXT_ITALIC, gdi::FW_NORMAL, 1, 0},
      {NOX_TEXT_UNDERLINE, gdi::FW_NORMAL, 0, 1},
      {NOX_TEXT_BOLD | NOX_TEXT_ITALIC | NOX_TEXT_UNDERLINE, gdi::FW_BOLD, 1, 1},
  };
  for (const auto& c : cases) {
    // Face, size and the last argument stay the same in every row, so a difference in the result
    // can come only from the attributes.
    const gdi::LOGFONTW font = LabelLogFont(u"DejaVu Sans", 10, c.attributes, 300);
    EXPECT_EQ(font.lfWeight, c.weight) << c.attributes;
    // The flag is compared as an int so that a failure prints a number and not a character.
    EXPECT_EQ(int(font.lfItalic), c.italic) << c.attributes;
    EXPECT_EQ(int(font.lfUnderline), c.underline) << c.attributes;
  }
}

}  // namespace
}  // namespace nox
