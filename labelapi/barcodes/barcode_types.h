// The bar code types the library draws: the built-in type table (which engine, which
// engine symbology, how long the data may be, which characters it may hold) and the
// public numbers callers choose them by.
#pragma once

#include <cstdint>

#include "barcode/matrix/matrix_barcode.h"

namespace nox {

// Row flags.
constexpr uint32_t kBarTypeHumanReadable = 0x002;  // the text may be printed under the bars
constexpr uint32_t kBarTypeTwoDimensional = 0x040;
constexpr uint32_t kBarTypePadWithZeros = 0x080;  // padded on the left with "0" to the maximum length
constexpr uint32_t kBarTypeSizeBit = 0x100;       // copied into LinearParams::sizePercent, which ignores it
constexpr uint32_t kBarTypeEngineCheckDigit = 0x200;
constexpr uint32_t kBarTypeUsesRatio = 0x400;

// Which characters the data may hold.
enum class CharacterClass : int32_t {
  Ascii = 0,           // codes 0 to 127
  Digits = 1,          // 0-9
  Codabar = 2,         // 0-9 - $ : / . + A B C D
  Code39 = 3,          // codes 32 (blank) to 90 ("Z")
  DigitsCapitals = 4,  // 0-9 A-Z
  QrText = 5,          // any text (beyond code 255 as UTF-8 or Kanji); also decides the QR Code data mode
  AnyText = 6,         // any text (Data Matrix; beyond code 255 as UTF-8)
  Gs1 = 7,             // a GS1 element string, checked AI by AI
};

// Library type numbers (the table's first column).
enum BarCodeType : int32_t {
  kBarCode39 = 1,
  kBarInterleaved2of5 = 2,
  kBarCode128 = 3,
  kBarUpcA = 4,
  kBarEan13 = 5,
  kBarCodabar = 6,
  kBarPostnet = 7,
  kBarRm4scc = 8,
  kBarUpcE = 9,
  kBarMaxiCode = 10,
  kBarPdf417 = 11,
  kBarDataMatrix = 12,
  kBarQrCode = 13,
  kBarEndMarker = 14,
  kBarGs1_128 = 15,
  kBarGs1DataMatrix = 16,
  kBarGs1QrCode = 17,
};

struct BarCodeTypeRow {
  int32_t type;  // library type
  char16_t name[32];
  int32_t engineSymbology;  // LinearParams::type or MatrixParams::type; -1 for the end marker
  int32_t maxLength;
  CharacterClass characters;
  uint32_t flags;

  bool TwoDimensional() const { return (flags & kBarTypeTwoDimensional) != 0; }
  bool IsQrCode() const { return TwoDimensional() && engineSymbology == matrix::kQrCode; }
  bool IsGs1() const { return characters == CharacterClass::Gs1; }
};

// The row of a library type; nullptr for a type not in the table (the end marker and
// anything past it included).
const BarCodeTypeRow* FindBarCodeType(int32_t type);

// The library type a public number (NoxSetBarCodeStyle's first argument) selects:
// 1 to 9, 10 to 12 (GS1-128, GS1 DataMatrix, GS1 QR Code) and 20 to 24 have one (24
// selects the end marker); every other number gives 0.
int32_t LibraryTypeOfPublicNumber(int32_t publicNumber);

}  // namespace nox
