#include "labelapi/barcodes/barcode_data.h"

#include <algorithm>

#include "platform/text/codepage.h"

namespace nox {
namespace {

constexpr size_t kLinearInputLimit = 80;
constexpr size_t kMaxiCodeInputLimit = 84;
constexpr size_t kMatrixInputLimit = 4000;

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsCapital(char16_t c) { return c >= u'A' && c <= u'Z'; }

// The eight punctuation characters of the QR Code alphanumeric set this library
// counts (the blank is left out, so a text with a blank goes in byte mode).
bool IsQrAlphanumericSign(char16_t c) { return std::u16string_view(u"$%*+-./:").find(c) != std::u16string_view::npos; }

bool InClass(CharacterClass characters, char16_t c) {
  switch (characters) {
    case CharacterClass::Ascii:
      return c <= 127;
    case CharacterClass::Digits:
      return IsDigit(c);
    case CharacterClass::Codabar:
      return IsDigit(c) || std::u16string_view(u"-$:/.+ABCD").find(c) != std::u16string_view::npos;
    case CharacterClass::Code39:
      return c >= 32 && c <= 90;
    case CharacterClass::DigitsCapitals:
      return IsDigit(c) || IsCapital(c);
    case CharacterClass::QrLatin1:
      return c <= 255;
  }
  return false;
}

bool UpperCased(CharacterClass characters) {
  return characters == CharacterClass::Digits || characters == CharacterClass::Codabar ||
         characters == CharacterClass::Code39 || characters == CharacterClass::DigitsCapitals;
}

// Numeric while only digits are seen, alphanumeric once a capital or one of the eight
// signs comes, byte from the first other character on.
int32_t QrModeOf(std::u16string_view text) {
  int32_t mode = kQrModeNumeric;
  for (char16_t c : text) {
    if (IsDigit(c)) continue;
    if (!IsCapital(c) && !IsQrAlphanumericSign(c)) return kQrModeByte;
    mode = kQrModeAlphanumeric;
  }
  return mode;
}

PreparedData Failed(int32_t jobError) {
  PreparedData failed;
  failed.jobError = jobError;
  return failed;
}

}  // namespace

bool LostInAnsiConversion(std::u16string_view text) {
  // ASCII is in every ANSI code page: most data needs no conversion to know.
  if (std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; })) return false;
  int32_t usedDefault = 0;
  const int32_t needed = text::WideCharToMultiByte(text::CP_ACP, 0, text.data(), int32_t(text.size()), nullptr, 0,
                                                   nullptr, &usedDefault);
  return needed <= 0 || usedDefault != 0;
}

size_t MaxInputLength(const BarCodeTypeRow& row) {
  if (!row.TwoDimensional()) return kLinearInputLimit;
  return row.type == kBarMaxiCode ? kMaxiCodeInputLimit : kMatrixInputLimit;
}

PreparedData PrepareBarCodeData(const BarCodeTypeRow& row, std::u16string_view input) {
  if (input.size() > MaxInputLength(row)) return Failed(kJobDataTooLong);

  PreparedData prepared;
  if (row.type == kBarPostnet) {
    // ZIP codes are written with a dash (12345-6789): only the digits are encoded.
    for (char16_t c : input) {
      if (c == u'-') continue;
      if (!IsDigit(c)) return Failed(kJobInvalidCharacter);
      prepared.text.push_back(c);
    }
  } else {
    prepared.text.assign(input);
  }

  if (UpperCased(row.characters)) {
    for (char16_t& c : prepared.text) {
      if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
    }
  }
  // Every character is checked, also in a QR Code text already known to need byte
  // mode: a character beyond the byte range would be lost in the engine's conversion.
  if (!std::all_of(prepared.text.begin(), prepared.text.end(),
                   [&](char16_t c) { return InClass(row.characters, c); })) {
    return Failed(kJobInvalidCharacter);
  }
  if (LostInAnsiConversion(prepared.text)) return Failed(kJobInvalidCharacter);
  if (row.characters == CharacterClass::QrLatin1) prepared.qrMode = QrModeOf(prepared.text);

  const size_t maxLength = size_t(row.maxLength);
  if (prepared.text.size() > maxLength) return Failed(kJobDataTooLong);
  if ((row.flags & kBarTypePadWithZeros) != 0) prepared.text.insert(0, maxLength - prepared.text.size(), u'0');
  return prepared;
}

}  // namespace nox
