/*
 * Holds the table of bar code types and checks a label's data against it before drawing. A caller
 * looks a type up by keyword and passes the entry to CheckBarcodeData, which tests the raw length,
 * then either reads the data as a GS1 element string or walks its characters, and tests the
 * prepared length last. The table is constant and there is no other shared state, so pointers to
 * its entries stay valid for the whole run. A failed check returns false with a message in *error;
 * a passed one leaves *error untouched.
 */
#include "tools/noxlabel/barcode_symbologies.h"

#include <cstdio>

#include "barcode/gs1/gs1_element_string.h"

namespace noxlabel {
namespace {

constexpr int32_t kLinearInput = 80;

// FindSymbology searches this table and SymbologyKeywords lists it in this order. The two lengths
// apply one after the other: MaxiCode's input limit of 84 stops data long before its 4000, while
// UPC-A lets 80 characters in and then holds the prepared digits to 11.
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
    {"datamatrix", "Data Matrix", 22, false, false, false, 4000, 4000, BarcodeCharacters::AnyText,
     BarcodeOptions::DataMatrix},
    {"qrcode", "QR Code", 23, false, false, false, 4000, 4000, BarcodeCharacters::AnyText,
     BarcodeOptions::None},
    // GS1: the data length counts AIs, values and separators, not the brackets.
    {"gs1-128", "GS1-128", 10, true, true, false, kLinearInput, 48, BarcodeCharacters::Gs1,
     BarcodeOptions::None},
    {"gs1-datamatrix", "GS1 DataMatrix", 11, false, false, false, 4000, 4000, BarcodeCharacters::Gs1,
     BarcodeOptions::DataMatrix},
    {"gs1-qr", "GS1 QR Code", 12, false, false, false, 4000, 4000, BarcodeCharacters::Gs1,
     BarcodeOptions::None},
};

bool Allowed(BarcodeCharacters characters, char16_t c) {
  // The set ends at its terminating zero, so a NUL character in the data matches no set.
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
    case BarcodeCharacters::AnyText: return c < 0xD800 || c > 0xDFFF;  // surrogates: see WholeCharacters
    case BarcodeCharacters::Gs1: return true;  // CheckElementString says more
  }
  return false;
}

// True for the sets without small letters, whose data CheckBarcodeData folds to capitals before
// testing it.
bool UpperCased(BarcodeCharacters characters) {
  return characters != BarcodeCharacters::Ascii && characters != BarcodeCharacters::AnyText &&
         characters != BarcodeCharacters::Gs1;
}

// The library's check of an element string, for the same message before the first label.
bool CheckElementString(const Symbology& symbology, const std::u16string& data, std::string* error) {
  // Reading comes first: the length below is measured on the elements of a string that was read
  // without error.
  const gs1::Gs1ElementString read = gs1::ReadElementString(data);
  if (read.error != gs1::Gs1Error::None) {
    const std::u16string why = gs1::DescribeError(read);
    *error = std::string(symbology.displayName) + " data: " + std::string(why.begin(), why.end());
    return false;
  }
  // Only the length is used, so a visible "|" serves as separator as well as the control character
  // would.
  const size_t length = gs1::EncodedData(read.elements, u'|').size();
  if (static_cast<int32_t>(length) > symbology.maxData) {
    *error = std::string(symbology.displayName) + " data is longer than " + std::to_string(symbology.maxData) +
             " characters";
    return false;
  }
  return true;
}

std::string Describe(char16_t c) {
  // Printable ASCII is shown in quotes, the rest by its code: a tab becomes U+0009.
  if (c >= 32 && c < 127) return std::string("\"") + static_cast<char>(c) + "\"";
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

}  // namespace

// The match is exact, capitals included; an unknown keyword gives nullptr, which callers must test
// for.
const Symbology* FindSymbology(std::string_view keyword) {
  for (const Symbology& symbology : kSymbologies) {
    if (keyword == symbology.keyword) return &symbology;
  }
  return nullptr;
}

bool IsTwoDimensional(const Symbology& symbology) {
  // The GS1 matrix types are numbered below 20 and so are named singly; GS1-128, number 10, stays
  // linear.
  constexpr int32_t kGs1DataMatrix = 11, kGs1Qr = 12;
  return symbology.publicNumber >= 20 || symbology.publicNumber == kGs1DataMatrix || symbology.publicNumber == kGs1Qr;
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
  // Counts the raw UTF-16 units, including hyphens that are dropped later.
  if (static_cast<int32_t>(data.size()) > symbology.maxInput) {
    *error = name + " data is longer than " + std::to_string(symbology.maxInput) + " characters";
    return false;
  }
  if (symbology.characters == BarcodeCharacters::Gs1) return CheckElementString(symbology, data, error);
  int32_t length = 0;
  for (size_t i = 0; i < data.size(); ++i) {
    // A copy, so that folding to capitals leaves data[i] as written for the message.
    char16_t c = data[i];
    // A surrogate pair is one character (of a text in any script).
    if (symbology.characters == BarcodeCharacters::AnyText && c >= 0xD800 && c <= 0xDBFF && i + 1 < data.size() &&
        data[i + 1] >= 0xDC00 && data[i + 1] <= 0xDFFF) {
      // Steps over the low half. The pair adds two because length counts UTF-16 units; a lone
      // surrogate goes on to Allowed, which refuses it.
      ++i;
      length += 2;
      continue;
    }
    // A skipped hyphen adds nothing to length: POSTNET data 12345-6789 counts as 9 of the 13
    // allowed.
    if (symbology.digitsAndHyphens && c == u'-') continue;
    if (UpperCased(symbology.characters) && c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    if (!Allowed(symbology.characters, c)) {
      *error = name + " data cannot hold the character " + Describe(data[i]) + " (position " +
               std::to_string(i + 1) + ")";
      return false;
    }
    ++length;
  }
  // Twelve UPC-A digits pass the input limit of 80 and fail here against 11. Empty data has length
  // 0 and passes.
  if (length > symbology.maxData) {
    *error = name + " data is longer than " + std::to_string(symbology.maxData) + " characters";
    return false;
  }
  return true;
}

}  // namespace noxlabel
