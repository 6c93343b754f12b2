#include "tools/noxlabel/barcode_symbologies.h"

#include <cstdio>

namespace noxlabel {
namespace {

constexpr int32_t kLinearInput = 80;

const Symbology kSymbologies[] = {
    // keyword, name, public number, ratio, text, postal digits, input, data, characters, options
    {"code39", "Code 39", 1, true, true, false, kLinearInput, 80, BarcodeCharacters::Code39,
     BarcodeOptions::None},
    {"itf", "Interleaved 2 of 5", 2, true, true, false, kLinearInput, 80, BarcodeCharacters::Digits,
     BarcodeOptions::None},
    {"codabar", "Codabar", 3, true, true, false, kLinearInput, 80, BarcodeCharacters::Codabar,
     BarcodeOptions::None},
    {"code128", "Code 128", 4, true, true, false, kLinearInput, 80, BarcodeCharacters::Ascii,
     BarcodeOptions::None},
    {"upca", "UPC-A", 5, false, true, false, kLinearInput, 11, BarcodeCharacters::Digits,
     BarcodeOptions::None},
    {"upce", "UPC-E", 6, false, true, false, kLinearInput, 6, BarcodeCharacters::Digits,
     BarcodeOptions::None},
    {"ean13", "EAN-13", 7, false, true, false, kLinearInput, 12, BarcodeCharacters::Digits,
     BarcodeOptions::None},
    {"postnet", "POSTNET", 8, false, false, true, kLinearInput, 13, BarcodeCharacters::Digits,
     BarcodeOptions::None},
    {"rm4scc", "RM4SCC", 9, false, false, false, kLinearInput, 80, BarcodeCharacters::DigitsCapitals,
     BarcodeOptions::None},
    {"maxicode", "MaxiCode", 20, false, false, false, 84, 4000, BarcodeCharacters::Ascii,
     BarcodeOptions::MaxiCode},
    {"pdf417", "PDF417", 21, false, false, false, 4000, 4000, BarcodeCharacters::Ascii,
     BarcodeOptions::Pdf417},
    {"datamatrix", "Data Matrix", 22, false, false, false, 4000, 4000, BarcodeCharacters::Ascii,
     BarcodeOptions::DataMatrix},
    {"qrcode", "QR Code", 23, false, false, false, 4000, 4000, BarcodeCharacters::Latin1,
     BarcodeOptions::None},
};

bool Allowed(BarcodeCharacters characters, char16_t c) {
  const auto in = [c](const char16_t* set) {
    for (; *set != 0; ++set) {
      if (*set == c) return true;
    }
    return false;
  };
  switch (characters) {
    case BarcodeCharacters::Ascii: return c <= 127;
    case BarcodeCharacters::Digits: return c >= u'0' && c <= u'9';
    case BarcodeCharacters::Codabar: return in(u"0123456789-$:/.+ABCD");
    case BarcodeCharacters::Code39: return c >= 32 && c <= 90 && c != u'*';  // "*" starts and stops
    case BarcodeCharacters::DigitsCapitals: return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z');
    // The library refuses what Windows-1252 has no byte for: the C1 controls but the five
    // it leaves undefined, which convert to themselves.
    case BarcodeCharacters::Latin1:
      return c <= 255 && (c < 0x80 || c > 0x9F || in(u"\u0081\u008d\u008f\u0090\u009d"));
  }
  return false;
}

bool UpperCased(BarcodeCharacters characters) {
  return characters != BarcodeCharacters::Ascii && characters != BarcodeCharacters::Latin1;
}

std::string Describe(char16_t c) {
  if (c >= 32 && c < 127) return std::string("\"") + static_cast<char>(c) + "\"";
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

}  // namespace

const Symbology* FindSymbology(std::string_view keyword) {
  for (const Symbology& symbology : kSymbologies) {
    if (keyword == symbology.keyword) return &symbology;
  }
  return nullptr;
}

std::string SymbologyKeywords() {
  std::string list;
  for (const Symbology& symbology : kSymbologies) {
    if (!list.empty()) list += ", ";
    list += symbology.keyword;
  }
  return list;
}

bool CheckBarcodeData(const Symbology& symbology, const std::u16string& data, std::string* error) {
  const std::string name = symbology.displayName;
  if (static_cast<int32_t>(data.size()) > symbology.maxInput) {
    *error = name + " data is longer than " + std::to_string(symbology.maxInput) + " characters";
    return false;
  }
  int32_t length = 0;
  for (size_t i = 0; i < data.size(); ++i) {
    char16_t c = data[i];
    if (symbology.digitsAndHyphens && c == u'-') continue;
    if (UpperCased(symbology.characters) && c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    if (!Allowed(symbology.characters, c)) {
      *error = name + " data cannot hold the character " + Describe(data[i]) + " (position " +
               std::to_string(i + 1) + ")";
      return false;
    }
    ++length;
  }
  if (length > symbology.maxData) {
    *error = name + " data is longer than " + std::to_string(symbology.maxData) + " characters";
    return false;
  }
  return true;
}

}  // namespace noxlabel
