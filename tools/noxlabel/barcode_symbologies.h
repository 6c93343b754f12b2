// The bar code types a description can name, with the library's public numbers and
// the data rules the library applies before drawing, so that data can be checked for
// every label before the first one prints. The symbologies' own rules are left to the
// drawing (tests/barcode_agreement_test.cpp lists where the two differ).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace noxlabel {

enum class BarcodeCharacters {
  Ascii,           // codes 0 to 127
  Digits,          // 0-9
  Codabar,         // 0-9 - $ : / . + A B C D
  Code39,          // codes 32 to 90 but "*"
  DigitsCapitals,  // 0-9 A-Z
  AnyText,         // any text (QR Code, Data Matrix)
  Gs1,             // a GS1 element string, checked AI by AI
};

// Which options a symbology's style takes.
enum class BarcodeOptions { None, MaxiCode, Pdf417, DataMatrix };

struct Symbology {
  const char* keyword;       // as written in a description
  const char* displayName;
  int32_t publicNumber;      // first argument of NoxSetBarCodeStyle
  bool takesRatio;           // the wide-to-narrow ratio applies
  bool printsText;           // human-readable text may be printed
  bool digitsAndHyphens;     // POSTNET: hyphens are dropped before the check
  int32_t maxInput;          // characters accepted before any preparation
  int32_t maxData;           // characters after preparation
  BarcodeCharacters characters;
  BarcodeOptions options;
};

const Symbology* FindSymbology(std::string_view keyword);

// The keywords, comma-separated, for messages.
std::string SymbologyKeywords();

// Checks data the way the library prepares it; *error says which character or
// which length is at fault.
bool CheckBarcodeData(const Symbology& symbology, const std::u16string& data, std::string* error);

}  // namespace noxlabel
