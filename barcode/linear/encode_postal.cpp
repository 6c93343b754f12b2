#include "barcode/linear/encode_postal.h"

#include <array>

namespace linear {

namespace {

// USPS POSTNET: bar weights 7 4 2 1 0, two full bars per digit ("1" full, "0" half).
constexpr std::array<std::string_view, 10> kPostnetBars = {
    "11000", "00011", "00101", "00110", "01001", "01010", "01100", "10001", "10010", "10100",
};
constexpr char kPostnetFrameBar = '1';
constexpr int kPostnetDigits = 11;

// Royal Mail 4-state customer code in value order (digits 0-9, then A-Z): the ascenders
// of each character follow its row, the descenders its column of the 6 x 6 matrix.
constexpr std::array<std::string_view, 36> kRm4sccBars = {
    "0033", "0123", "0132", "1023", "1032", "1122",  // 0 1 2 3 4 5
    "0213", "0303", "0312", "1203", "1212", "1302",  // 6 7 8 9 A B
    "0231", "0321", "0330", "1221", "1230", "1320",  // C D E F G H
    "2013", "2103", "2112", "3003", "3012", "3102",  // I J K L M N
    "2031", "2121", "2130", "3021", "3030", "3120",  // O P Q R S T
    "2211", "2301", "2310", "3201", "3210", "3300",  // U V W X Y Z
};
constexpr int kRm4sccMinimumLength = 3;

char16_t Upper(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; }

}  // namespace

std::string_view PostnetDigitBars(int digit) { return kPostnetBars[size_t(digit)]; }

int Rm4sccValue(char16_t c) {
  if (IsDigit(c)) return c - u'0';
  if (c >= u'A' && c <= u'Z') return 10 + (c - u'A');
  return -1;
}

char16_t Rm4sccCharacter(int value) { return value < 10 ? char16_t(u'0' + value) : char16_t(u'A' + value - 10); }

std::string_view Rm4sccBars(int value) { return kRm4sccBars[size_t(value)]; }

int Rm4sccCheckValue(std::u16string_view text) {
  int rowSum = 0;
  int columnSum = 0;
  for (char16_t c : text) {
    const int value = Rm4sccValue(c);
    if (value < 0) continue;
    // Row and column 6 count as 0 (modulo 6).
    if (value / 6 != 5) rowSum += value / 6 + 1;
    if (value % 6 != 5) columnSum += value % 6 + 1;
  }
  const int row = rowSum % 6 == 0 ? 6 : rowSum % 6;
  const int column = columnSum % 6 == 0 ? 6 : columnSum % 6;
  return 6 * (row - 1) + (column - 1);
}

EncodedSymbol EncodePostnet(std::u16string_view text, const EncodeOptions& options) {
  (void)options;  // the check digit is part of the 11-digit form
  EncodedSymbol symbol;
  int digits[kPostnetDigits + 1];
  int count = 0;
  for (char16_t c : text) {
    if (!IsDigit(c)) continue;
    if (count == kPostnetDigits) {
      symbol.result = kResultInvalidLength;
      return symbol;
    }
    digits[count++] = c - u'0';
  }
  if (count != kPostnetDigits) {
    symbol.result = kResultInvalidLength;
    return symbol;
  }
  int sum = 0;
  for (int k = 0; k < count; ++k) sum += digits[k];
  digits[count++] = (10 - sum % 10) % 10;
  ModuleString& out = symbol.modules;
  out.Append(kPostnetFrameBar);
  for (int k = 0; k < count; ++k) out.Append(kPostnetBars[size_t(digits[k])]);
  out.Append(kPostnetFrameBar);
  return symbol;
}

EncodedSymbol EncodeRm4scc(std::u16string_view text, const EncodeOptions& options) {
  EncodedSymbol symbol;
  if (text.size() < size_t(kRm4sccMinimumLength)) {
    symbol.result = kResultInvalidLength;
    return symbol;
  }
  char16_t upper[kMaxTextLength];
  const size_t n = text.size() < size_t(kMaxTextLength) ? text.size() : size_t(kMaxTextLength);
  for (size_t k = 0; k < n; ++k) upper[k] = Upper(text[k]);
  const std::u16string_view data(upper, n);

  ModuleString& out = symbol.modules;
  out.Append(kRm4sccAscender);  // start bar
  for (char16_t c : data) {
    if (c == u' ') continue;
    const int value = Rm4sccValue(c);
    if (value < 0) {
      out.Clear();
      symbol.result = kResultIllegalCharacter;
      return symbol;
    }
    out.Append(kRm4sccBars[size_t(value)]);
  }
  if (options.checkDigit) out.Append(kRm4sccBars[size_t(Rm4sccCheckValue(data))]);
  out.Append(kRm4sccFull);  // stop bar
  return symbol;
}

}  // namespace linear
