/*
 * Encodes the digits of a text as Interleaved 2 of 5, where one digit of a pair sets the bar
 * widths and the other the spaces between them. The digits are first collected, padded and
 * completed with the check digit, because the drawing loop needs an even count.
 */
#include "barcode/linear/encode_itf.h"

#include <array>

namespace linear {

namespace {

// ISO/IEC 16390 digit patterns.
constexpr std::array<std::string_view, 10> kItfDigits = {
    "nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw", "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn",
};

constexpr std::string_view kStart = "1010";
constexpr std::string_view kStop = "1101";

void AppendElement(ModuleString& out, char element, char module) {
  out.Append(module);
  if (element == 'w') out.Append(module);
}

}  // namespace

std::string_view ItfDigitElements(int digit) { return kItfDigits[size_t(digit)]; }

EncodedSymbol EncodeInterleaved2of5(std::u16string_view text, const EncodeOptions& options) {
  EncodedSymbol symbol;
  // Only the digits go into the symbol; one leading "0" and a check digit at most more.
  char16_t digits[kMaxTextLength + 2];
  int count = 0;
  for (char16_t c : text)
    if (IsDigit(c) && count < kMaxTextLength) digits[count++] = c;
  if (count == 0) {
    symbol.result = kResultInvalidData;
    return symbol;
  }
  const bool padFront = options.checkDigit ? count % 2 == 0 : count % 2 == 1;
  if (padFront) {
    // Moves from the end backwards so that no digit is overwritten before it is copied.
    for (int k = count; k > 0; --k) digits[k] = digits[k - 1];
    digits[0] = u'0';
    ++count;
  }
  // The text shows the digits a reader gets, the leading "0" included.
  symbol.printed.Append(std::u16string_view(digits, size_t(count)));
  if (options.checkDigit) {
    const bool variant = (options.flags & kFlagVariant10) != 0;
    const int evenWeight = variant ? 4 : 3;
    const int oddWeight = variant ? 9 : 1;
    int sum = 0;
    // The count is odd here, so the last data digit gets evenWeight. With the default weights
    // "123" gives 3 + 2 + 9 = 14 and check digit 6.
    for (int k = 0; k < count; ++k) sum += (digits[k] - u'0') * (k % 2 == 0 ? evenWeight : oddWeight);
    const char16_t check = char16_t(u'0' + (10 - sum % 10) % 10);
    digits[count++] = check;
    if (options.checkInText) symbol.printed.Append(check);
  }

  ModuleString& out = symbol.modules;
  out.Append('0');
  out.Append(kStart);
  // The even count guarantees that digits[k + 1] exists; each pair adds 14 modules.
  for (int k = 0; k < count; k += 2) {
    const std::string_view bars = kItfDigits[size_t(digits[k] - u'0')];
    const std::string_view spaces = kItfDigits[size_t(digits[k + 1] - u'0')];
    for (int e = 0; e < 5; ++e) {
      AppendElement(out, bars[size_t(e)], '1');
      AppendElement(out, spaces[size_t(e)], '0');
    }
  }
  out.Append(kStop);
  out.Append('0');
  return symbol;
}

}  // namespace linear
