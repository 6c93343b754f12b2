#include "labelapi/barcodes/barcode_data.h"

#include <algorithm>

#include "barcode/gs1/gs1_element_string.h"
#include "barcode/linear/encode_code128.h"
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
    case CharacterClass::QrText:
    case CharacterClass::AnyText:
      return true;  // unpaired surrogates are refused by WholeCharacters
    case CharacterClass::Gs1:
      return c <= 127;  // the element string's own check says more
  }
  return false;
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Every surrogate in a pair, so that the text converts to UTF-8.
bool WholeCharacters(std::u16string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      ++i;
    } else if (IsHighSurrogate(text[i]) || IsLowSurrogate(text[i])) {
      return false;
    }
  }
  return true;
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

int32_t JobErrorOf(gs1::Gs1Error error) { return kJobGs1Syntax + int32_t(error) - int32_t(gs1::Gs1Error::Syntax); }

// In GS1 mode a QR Code alphanumeric "%" stands for FNC1, so only digits and capitals
// with the other seven signs stay alphanumeric.
int32_t Gs1QrModeOf(std::u16string_view text) {
  if (text.find(u'%') != std::u16string_view::npos) return kQrModeByte;
  return QrModeOf(text);
}

PreparedData PrepareGs1(const BarCodeTypeRow& row, std::u16string_view input) {
  const gs1::Gs1ElementString read = gs1::ReadElementString(input);
  if (read.error != gs1::Gs1Error::None) {
    PreparedData failed = Failed(JobErrorOf(read.error));
    failed.errorReport = gs1::DescribeError(read);
    return failed;
  }
  PreparedData prepared;
  prepared.humanReadable = gs1::HumanReadable(read.elements);
  const bool linear = !row.TwoDimensional();
  // The symbol's data characters: AIs, values and the separators between them.
  const std::u16string data = gs1::EncodedData(read.elements, linear ? linear::kCode128Fnc1 : char16_t(29));
  if (data.size() > size_t(row.maxLength)) return Failed(kJobDataTooLong);
  prepared.text = linear ? linear::kCode128Fnc1 + data : data;
  if (row.IsQrCode()) prepared.qrMode = Gs1QrModeOf(prepared.text);
  return prepared;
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
  if (row.IsGs1()) return PrepareGs1(row, input);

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
  // mode; QR Code and Data Matrix take any text whose surrogates come in pairs.
  if (!std::all_of(prepared.text.begin(), prepared.text.end(),
                   [&](char16_t c) { return InClass(row.characters, c); }) ||
      !WholeCharacters(prepared.text)) {
    return Failed(kJobInvalidCharacter);
  }
  // QR Code and Data Matrix carry what the ANSI code page cannot hold as UTF-8 (the
  // engine's EncodeBeyondAnsi); every other symbology would print "?" for it.
  const bool anyText = row.characters == CharacterClass::QrText || row.characters == CharacterClass::AnyText;
  if (!anyText && LostInAnsiConversion(prepared.text)) return Failed(kJobInvalidCharacter);
  if (row.characters == CharacterClass::QrText) prepared.qrMode = QrModeOf(prepared.text);

  const size_t maxLength = size_t(row.maxLength);
  if (prepared.text.size() > maxLength) return Failed(kJobDataTooLong);
  if ((row.flags & kBarTypePadWithZeros) != 0) prepared.text.insert(0, maxLength - prepared.text.size(), u'0');
  return prepared;
}

}  // namespace nox
