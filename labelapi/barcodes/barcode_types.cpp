/*
 * Maps a caller's public type number to a library type, and a library type to the table row that
 * describes it. The style stores the result of the first step; BarCodeJob::SetUp takes the second
 * and reads the engine, symbology and flags from the row. Both tables are constant, so a row
 * pointer stays valid for as long as the program runs.
 */
#include "labelapi/barcodes/barcode_types.h"

#include <array>

#include "barcode/linear/linear_barcode.h"
#include "barcode/matrix/matrix_barcode.h"

namespace nox {
namespace {

// Without the ratio flag the job passes 0 to the engine, whatever ratio the style holds. Zero
// padding fills short data to the row's length: 11 digits for UPC-A, 12 for EAN13.
constexpr uint32_t kRetail = kBarTypeHumanReadable | kBarTypePadWithZeros | kBarTypeSizeBit | kBarTypeEngineCheckDigit;
constexpr uint32_t kGeneric = kBarTypeHumanReadable | kBarTypeUsesRatio;
// Has no human-readable flag, so the job keeps showText at 0 even when the style asks for text.
constexpr uint32_t kPostal = 0x010 | kBarTypeSizeBit | kBarTypeEngineCheckDigit;  // 0x010 is never read

// Searched from the top; the end marker stops the search.
constexpr std::array<BarCodeTypeRow, 17> kTypes = {{
    {kBarCode39, u"Code 39", linear::kCode39, 80, CharacterClass::Code39, kGeneric},
    {kBarInterleaved2of5, u"I-2 of 5", linear::kInterleaved2of5, 80, CharacterClass::Digits, kGeneric},
    {kBarCode128, u"Code 128", linear::kCode128, 80, CharacterClass::Ascii, kGeneric},
    {kBarUpcA, u"UPC-A", linear::kUpcA, 11, CharacterClass::Digits, kRetail},
    {kBarEan13, u"EAN13", linear::kEan13, 12, CharacterClass::Digits, kRetail},
    {kBarCodabar, u"Codabar", linear::kCodabar, 80, CharacterClass::Codabar, kGeneric},
    {kBarPostnet, u"PostNet", linear::kPostnet, 13, CharacterClass::Digits, kPostal},
    {kBarRm4scc, u"RM4SCC", linear::kRm4scc, 80, CharacterClass::DigitsCapitals, kPostal},
    {kBarUpcE, u"UPC-E", linear::kUpcE, 6, CharacterClass::Digits, kRetail},
    {kBarMaxiCode, u"Maxicode", matrix::kMaxiCode, 4000, CharacterClass::Ascii, kBarTypeTwoDimensional},
    {kBarPdf417, u"PDF417", matrix::kPdf417, 4000, CharacterClass::Ascii, kBarTypeTwoDimensional},
    {kBarDataMatrix, u"DataMatrix", matrix::kDataMatrix, 4000, CharacterClass::AnyText, kBarTypeTwoDimensional},
    {kBarQrCode, u"QR Code", matrix::kQrCode, 4000, CharacterClass::QrText, kBarTypeTwoDimensional},
    // GS1: the length is that of the data without brackets (GS1-128: 48 characters).
    {kBarGs1_128, u"GS1-128", linear::kCode128, 48, CharacterClass::Gs1, kGeneric},
    {kBarGs1DataMatrix, u"GS1 DataMatrix", matrix::kDataMatrix, 4000, CharacterClass::Gs1, kBarTypeTwoDimensional},
    {kBarGs1QrCode, u"GS1 QR Code", matrix::kQrCode, 4000, CharacterClass::Gs1, kBarTypeTwoDimensional},
    {kBarEndMarker, u"", -1, 0, CharacterClass::Ascii, 0},
}};

// Public numbers 1 to 24; 0 where a number selects nothing.
constexpr std::array<int32_t, 25> kPublicToLibrary = {
    0,  kBarCode39, kBarInterleaved2of5, kBarCodabar, kBarCode128, kBarUpcA, kBarUpcE, kBarEan13, kBarPostnet,
    kBarRm4scc, kBarGs1_128, kBarGs1DataMatrix, kBarGs1QrCode, 0, 0, 0, 0, 0, 0, 0, kBarMaxiCode, kBarPdf417, kBarDataMatrix, kBarQrCode, kBarEndMarker,
};

}  // namespace

const BarCodeTypeRow* FindBarCodeType(int32_t type) {
  for (const BarCodeTypeRow& row : kTypes) {
    // Tested before the type, so the end marker's own type 14, which public number 24 selects, is
    // not found and the job records an invalid type.
    if (row.engineSymbology == -1) break;
    if (row.type == type) return &row;
  }
  return nullptr;
}

int32_t LibraryTypeOfPublicNumber(int32_t publicNumber) {
  // The lower bound matters before the cast to size_t, which would turn a negative number into a
  // huge index. The 25 entries make 24 the last number accepted.
  if (publicNumber < 1 || publicNumber >= int32_t(kPublicToLibrary.size())) return 0;
  // The two numberings differ: public 4 gives library type 3, Code 128.
  return kPublicToLibrary[size_t(publicNumber)];
}

}  // namespace nox
