// The bar code type table, the public numbers and the data preparation: no printer or
// graphics needed.
#include "labelapi/barcodes/barcode_data.h"

#include <gtest/gtest.h>

#include <string>

#include "labelapi/barcodes/barcode_types.h"

namespace nox {
namespace {

// For types the table holds: the expectation names a missing one but does not stop the test, and
// the row is used right after.
const BarCodeTypeRow& Row(int32_t type) {
  const BarCodeTypeRow* row = FindBarCodeType(type);
  EXPECT_NE(row, nullptr) << type;
  return *row;
}

// Checks both steps a public number goes through: the mapping to a library type, then the table
// row of that type, whose name shows that the right row was found.
TEST(BarCodeTypes, PublicNumbersSelectTheirLibraryTypes) {
  struct Case {
    int32_t publicNumber;
    int32_t libraryType;
    std::u16string name;
  };
  const Case cases[] = {
      {1, kBarCode39, u"Code 39"},  {2, kBarInterleaved2of5, u"I-2 of 5"},
      {3, kBarCodabar, u"Codabar"}, {4, kBarCode128, u"Code 128"},
      {5, kBarUpcA, u"UPC-A"},      {6, kBarUpcE, u"UPC-E"},
      {7, kBarEan13, u"EAN13"},     {8, kBarPostnet, u"PostNet"},
      {9, kBarRm4scc, u"RM4SCC"},   {20, kBarMaxiCode, u"Maxicode"},
      {21, kBarPdf417, u"PDF417"},  {22, kBarDataMatrix, u"DataMatrix"},
      {23, kBarQrCode, u"QR Code"}, {10, kBarGs1_128, u"GS1-128"},
      {11, kBarGs1DataMatrix, u"GS1 DataMatrix"}, {12, kBarGs1QrCode, u"GS1 QR Code"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LibraryTypeOfPublicNumber(c.publicNumber), c.libraryType) << c.publicNumber;
    EXPECT_EQ(Row(c.libraryType).name, c.name) << c.publicNumber;
  }
  // 24 selects the end marker, which the table search never finds.
  EXPECT_EQ(LibraryTypeOfPublicNumber(24), kBarEndMarker);
  EXPECT_EQ(FindBarCodeType(kBarEndMarker), nullptr);
  // Tries both ends and the gap between 12 and 20; 0 is the answer for a number that selects
  // nothing.
  for (int32_t none : {-1, 0, 13, 15, 19, 25, 1000}) EXPECT_EQ(LibraryTypeOfPublicNumber(none), 0) << none;
  // Because 0 means "no type", no row may carry it, or an unknown public number would seem to find
  // a symbology.
  EXPECT_EQ(FindBarCodeType(0), nullptr);
  EXPECT_EQ(FindBarCodeType(18), nullptr);
}

// One input with its expected outcome. Refused inputs leave prepared empty, and it is not compared
// for them.
struct PrepareCase {
  int32_t type;
  std::u16string input;
  int32_t jobError;
  std::u16string prepared;  // when jobError is 0
};

// The error is checked in each case, the text only where success is expected. Messages give the
// input's length rather than its content, which runs to thousands of characters in some cases.
void ExpectPrepared(const PrepareCase& c) {
  const PreparedData got = PrepareBarCodeData(Row(c.type), c.input);
  EXPECT_EQ(got.jobError, c.jobError) << "type " << c.type << " input length " << c.input.size();
  if (c.jobError == 0) {
    EXPECT_EQ(got.text, c.prepared) << "type " << c.type;
  }
}

TEST(BarCodeData, RetailNumbersArePaddedWithLeadingZerosUpToTheirLength) {
  // The full lengths are 11 for UPC-A, 12 for EAN-13 and 6 for UPC-E, which leaves out the check
  // digit: a 12-digit UPC-A number is therefore too long. "12345" gains six zeros as UPC-A and
  // seven as EAN-13. Letters and blanks are refused, not skipped.
  const PrepareCase cases[] = {
      {kBarUpcA, u"12345", 0, u"00000012345"},
      {kBarUpcA, u"12345678901", 0, u"12345678901"},
      {kBarUpcA, u"123456789012", kJobDataTooLong, u""},
      {kBarEan13, u"12345", 0, u"000000012345"},
      {kBarEan13, u"1234567890123", kJobDataTooLong, u""},
      {kBarUpcE, u"123", 0, u"000123"},
      {kBarUpcE, u"1234567", kJobDataTooLong, u""},
      {kBarEan13, u"12A45", kJobInvalidCharacter, u""},
      {kBarUpcA, u"1 2", kJobInvalidCharacter, u""},
  };
  for (const PrepareCase& c : cases) ExpectPrepared(c);
}

TEST(BarCodeData, PostnetDropsDashesAndRefusesOtherCharacters) {
  // The last case has 25 characters, 12 of them dashes, and still passes, so the dashes must go
  // before the length is measured. A blank is not treated like a dash.
  const PrepareCase cases[] = {
      {kBarPostnet, u"12345-6789", 0, u"123456789"},
      {kBarPostnet, u"12345-6789-01", 0, u"12345678901"},
      {kBarPostnet, u"12345-678A", kJobInvalidCharacter, u""},
      {kBarPostnet, u"12345 6789", kJobInvalidCharacter, u""},
      {kBarPostnet, u"1234567890123", 0, u"1234567890123"},
      {kBarPostnet, u"12345678901234", kJobDataTooLong, u""},
      // Dashes do not count against the 13 digits.
      {kBarPostnet, u"1-2-3-4-5-6-7-8-9-0-1-2-3", 0, u"1234567890123"},
  };
  for (const PrepareCase& c : cases) ExpectPrepared(c);
}

TEST(BarCodeData, CharacterClassesAndUpperCasing) {
  // Exactly the Code 39 limit, so one more character must fail.
  const std::u16string eighty(80, u'A');
  // Most refusals sit next to an accepted neighbour: "[" is code 91, just past Z at 90, and 4000
  // characters pass for PDF417 where 4001 do not. Codabar and RM4SCC raise small letters before
  // the text is handed on, Code 128 and QR Code leave them alone. The literal with \xDC00 is split
  // in two because the "a" after it would otherwise be read as a further hex digit.
  const PrepareCase cases[] = {
      {kBarCode39, u"abc", 0, u"ABC"},
      {kBarCode39, u"A !Z", 0, u"A !Z"},  // codes 32 to 90; the engine decides what Code 39 can hold
      {kBarCode39, u"A[", kJobInvalidCharacter, u""},
      {kBarCode39, eighty, 0, eighty},
      {kBarCode39, eighty + u"A", kJobDataTooLong, u""},
      {kBarCodabar, u"A123B", 0, u"A123B"},
      {kBarCodabar, u"a-$:/.+d", 0, u"A-$:/.+D"},
      {kBarCodabar, u"E12", kJobInvalidCharacter, u""},
      {kBarInterleaved2of5, u"0123", 0, u"0123"},
      {kBarInterleaved2of5, u"12a", kJobInvalidCharacter, u""},
      {kBarRm4scc, u"sn34rd1a", 0, u"SN34RD1A"},
      {kBarRm4scc, u"SN34 RD1A", kJobInvalidCharacter, u""},
      // Code 128 keeps small letters and control characters, and nothing past 127.
      {kBarCode128, u"abc\tDEF", 0, u"abc\tDEF"},
      {kBarCode128, u"caf\u00e9", kJobInvalidCharacter, u""},
      {kBarDataMatrix, u"abc", 0, u"abc"},
      // Data Matrix and QR Code take any text; an unpaired surrogate is no character.
      {kBarDataMatrix, u"\u00e9\u4e00", 0, u"\u00e9\u4e00"},
      {kBarDataMatrix, u"a\xD800", kJobInvalidCharacter, u""},
      {kBarQrCode, u"\xDC00" u"a", kJobInvalidCharacter, u""},
      {kBarQrCode, u"\xD83D\xDE00", 0, u"\xD83D\xDE00"},
      {kBarPdf417, std::u16string(4000, u'x'), 0, std::u16string(4000, u'x')},
      {kBarPdf417, std::u16string(4001, u'x'), kJobDataTooLong, u""},
      {kBarMaxiCode, std::u16string(84, u'x'), 0, std::u16string(84, u'x')},
      {kBarMaxiCode, std::u16string(85, u'x'), kJobDataTooLong, u""},
      {kBarQrCode, u"abc", 0, u"abc"},  // not upper-cased
  };
  for (const PrepareCase& c : cases) ExpectPrepared(c);
}

// The mode comes from the whole text: digits alone are numeric, digits with capitals and certain
// signs alphanumeric, and a single character outside both sets makes it byte mode, as the last
// letter of "123a" does.
TEST(BarCodeData, QrCodeModeFollowsTheCharacters) {
  struct Case {
    std::u16string text;
    int32_t mode;
  };
  const Case cases[] = {
      {u"12345", kQrModeNumeric},
      {u"ABC-123", kQrModeAlphanumeric},
      {u"$%*+-./:", kQrModeAlphanumeric},
      {u"abc", kQrModeByte},
      {u"AB C", kQrModeByte},  // the blank is not counted as alphanumeric
      {u"123a", kQrModeByte},
      {u"ABC\u00ff", kQrModeByte},
  };
  for (const Case& c : cases) {
    const PreparedData got = PrepareBarCodeData(Row(kBarQrCode), c.text);
    EXPECT_EQ(got.jobError, 0);
    EXPECT_EQ(got.qrMode, c.mode) << std::string(c.text.begin(), c.text.end());
  }
  // A character beyond the byte range goes in byte mode (as UTF-8 or, in the engine,
  // Kanji), wherever it stands.
  for (const std::u16string text : {u"\u0100", u"AB\u20ac", u"12\u4e00"}) {
    // The three texts put the wide character alone, after capitals and after digits, so a
    // beginning that would suit a narrower mode must not decide. None of them may be refused
    // either.
    const PreparedData got = PrepareBarCodeData(Row(kBarQrCode), text);
    EXPECT_EQ(got.jobError, 0);
    EXPECT_EQ(got.qrMode, kQrModeByte);
  }
}

}  // namespace
}  // namespace nox
