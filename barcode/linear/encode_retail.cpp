/*
 * Builds the module strings of EAN-13, UPC-A and UPC-E through one shared path. EncodeRetail
 * validates length and digits, computes or compares the check digit, and stores the complete
 * number as printed text, from which the bars are then built. All digit shapes derive from one
 * width table, read forwards or backwards and starting light or dark. UPC-E is expanded to its
 * UPC-A number only for the check digit; its bars come from the short form.
 */
#include "barcode/linear/encode_retail.h"

#include <array>

#include "barcode/verify.h"

namespace linear {

namespace {

// Set A widths of the digits 0 to 9: space, bar, space, bar (ISO/IEC 15420).
constexpr std::array<std::array<int, 4>, 10> kSetAWidths = {{
    {3, 2, 1, 1}, {2, 2, 2, 1}, {2, 1, 2, 2}, {1, 4, 1, 1}, {1, 1, 3, 2},
    {1, 2, 3, 1}, {1, 1, 1, 4}, {1, 3, 1, 2}, {1, 2, 1, 3}, {3, 1, 1, 2},
}};

// EAN-13: sets of the six left-hand digits by the leading digit ("0" = A, "1" = B).
constexpr std::array<std::string_view, 10> kEan13LeftSets = {
    "000000", "001011", "001101", "001110", "010011", "011001", "011100", "010101", "010110", "011010",
};

// UPC-E number system 0: sets of the six digits by the check digit ("0" = A, "1" = B).
constexpr std::array<std::string_view, 10> kUpcESets = {
    "111000", "110100", "110010", "110001", "101100", "100110", "100011", "101010", "101001", "100101",
};

constexpr std::string_view kQuietZone = "0000000000";
constexpr std::string_view kNormalGuard = "101";
// Left-hand digits end dark and right-hand digits begin dark, so this guard has to start and end
// light.
constexpr std::string_view kCentreGuard = "01010";
constexpr std::string_view kUpcEEndGuard = "010101";

enum class DigitSet { A, B, C };

// Writes four alternating elements, seven modules in total. For digit 0 the widths 3, 2, 1, 1 give
// "0001101" in set A, "0100111" when reversed for set B, and "1110010" when started dark for set
// C.
void AppendWidths(ModuleString& out, const std::array<int, 4>& widths, bool reversed, char firstModule) {
  char module = firstModule;
  for (int k = 0; k < 4; ++k) {
    const int width = widths[reversed ? 3 - k : k];
    for (int w = 0; w < width; ++w) out.Append(module);
    module = module == '0' ? '1' : '0';
  }
}

void AppendDigit(ModuleString& out, char16_t digit, DigitSet set) {
  // The digit indexes the table directly, so only "0" to "9" may arrive here; EncodeRetail checks
  // this beforehand.
  const auto& widths = kSetAWidths[digit - u'0'];
  switch (set) {
    case DigitSet::A: AppendWidths(out, widths, false, '0'); break;
    case DigitSet::B: AppendWidths(out, widths, true, '0'); break;
    case DigitSet::C: AppendWidths(out, widths, false, '1'); break;
  }
}

DigitSet SetOf(char choice) { return choice == '1' ? DigitSet::B : DigitSet::A; }

bool AllDigits(std::u16string_view text) {
  for (char16_t c : text)
    if (!IsDigit(c)) return false;
  return true;
}

char16_t NumberSystem(const EncodeOptions& options) { return (options.flags & kFlagVariant10) ? u'1' : u'0'; }

// The digits the check digit is computed over (everything but the check digit itself).
int ComputeCheckDigit(int symbology, std::u16string_view data, const EncodeOptions& options) {
  if (symbology != kUpcE) return RetailCheckDigit(data);
  char16_t expanded[11];
  // The number system digit takes part in the check. Body "123456" in system 0 expands to
  // "01234500006", whose weighted sum 45 gives check digit 5.
  ExpandUpcE(data, NumberSystem(options), expanded);
  return RetailCheckDigit({expanded, 11});
}

void BuildEanUpcA(int symbology, std::u16string_view digits, ModuleString& out) {
  // UPC-A is an EAN-13 with the leading digit 0: twelve digits, six left ones in set A.
  const std::u16string_view left = symbology == kEan13 ? digits.substr(1, 6) : digits.substr(0, 6);
  const std::u16string_view right = symbology == kEan13 ? digits.substr(7, 6) : digits.substr(6, 6);
  // The leading digit of an EAN-13 gets no bars of its own; it shows only in the choice of sets A
  // and B for the six left digits.
  const std::string_view sets = symbology == kEan13 ? kEan13LeftSets[digits[0] - u'0'] : kEan13LeftSets[0];
  out.Append(kQuietZone);
  out.Append(kNormalGuard);
  for (int k = 0; k < 6; ++k) AppendDigit(out, left[k], SetOf(sets[k]));
  out.Append(kCentreGuard);
  for (int k = 0; k < 6; ++k) AppendDigit(out, right[k], DigitSet::C);
  out.Append(kNormalGuard);
  out.Append(kQuietZone);
}

void BuildUpcE(std::u16string_view digits, const EncodeOptions& options, ModuleString& out) {
  const bool numberSystemOne = (options.flags & kFlagVariant10) != 0;
  // The check digit is likewise not drawn but carried by the set pattern, so digits must hold the
  // six body digits followed by the check digit.
  const std::string_view sets = kUpcESets[digits[6] - u'0'];
  out.Append(kQuietZone);
  out.Append(kNormalGuard);
  for (int k = 0; k < 6; ++k) {
    const DigitSet set = SetOf(sets[k]);
    // Number system 1 uses the inverted set pattern.
    AppendDigit(out, digits[k], numberSystemOne ? (set == DigitSet::A ? DigitSet::B : DigitSet::A) : set);
  }
  out.Append(kUpcEEndGuard);
  out.Append(kQuietZone);
}

// The check digit step and encoder shared by the three retail symbologies.
EncodedSymbol EncodeRetail(int symbology, std::u16string_view text, const EncodeOptions& options) {
  EncodedSymbol symbol;
  const size_t dataLength = size_t(RetailDataLength(symbology));
  // Zero marks an unknown symbology; the three public encoders pass only known ones.
  NOX_VERIFY(dataLength != 0);
  // With checkDigit the caller leaves the check digit out; otherwise it must be the last character
  // of the text.
  const size_t expected = options.checkDigit ? dataLength : dataLength + 1;
  if (text.size() != expected) {
    symbol.result = kResultInvalidLength;
    return symbol;
  }
  // Any non-digit would shift the guards and the digit layout: refuse it.
  if (!AllDigits(text)) {
    symbol.result = kResultIllegalCharacter;
    return symbol;
  }
  const std::u16string_view data = text.substr(0, dataLength);
  const char16_t check = char16_t(u'0' + ComputeCheckDigit(symbology, data, options));
  // A supplied check digit is compared, not corrected. This and the earlier refusals return with
  // modules and printed text still empty.
  if (!options.checkDigit && text[dataLength] != check) {
    symbol.result = kResultInvalidData;
    return symbol;
  }
  symbol.printed.Append(data);
  symbol.printed.Append(check);
  // The bars are built from the printed text itself, so the drawn and the printed number cannot
  // differ.
  const std::u16string_view digits = symbol.printed.view();
  if (symbology == kUpcE) BuildUpcE(digits, options, symbol.modules);
  else BuildEanUpcA(symbology, digits, symbol.modules);
  return symbol;
}

}  // namespace

int RetailDataLength(int symbology) {
  switch (symbology) {
    case kEan13: return 12;
    case kUpcA: return 11;
    case kUpcE: return 6;
    default: return 0;
  }
}

int RetailCheckDigit(std::u16string_view digits) {
  int sum = 0;
  int weight = 3;
  // Working from the right gives the last digit weight 3 whatever the length, so 11 and 12 digits
  // share this loop. "12" sums to 2 * 3 + 1 = 7 and yields 3.
  for (size_t k = digits.size(); k-- > 0;) {
    sum += weight * (digits[k] - u'0');
    // Switches the weight between 3 and 1.
    weight = 4 - weight;
  }
  // The outer modulo turns 10 into 0 when the sum is already a multiple of ten.
  return (10 - sum % 10) % 10;
}

void ExpandUpcE(std::u16string_view body, char16_t numberSystem, char16_t out[11]) {
  const char16_t d1 = body[0], d2 = body[1], d3 = body[2], d4 = body[3], d5 = body[4], d6 = body[5];
  const char16_t z = u'0';
  out[0] = numberSystem;
  char16_t* rest = out + 1;
  auto put = [rest](std::initializer_list<char16_t> digits) {
    int k = 0;
    for (char16_t d : digits) rest[k++] = d;
  };
  // The last body digit tells where the zeros were dropped. In system 0 "123450" becomes
  // "01200000345" and "123453" becomes "01230000045"; from 5 upwards the digit itself is kept as
  // the last one. Every list must have ten digits to fill out[1] to out[10].
  switch (d6) {
    case u'0': case u'1': case u'2': put({d1, d2, d6, z, z, z, z, d3, d4, d5}); break;
    case u'3': put({d1, d2, d3, z, z, z, z, z, d4, d5}); break;
    case u'4': put({d1, d2, d3, d4, z, z, z, z, z, d5}); break;
    default: put({d1, d2, d3, d4, d5, z, z, z, z, d6}); break;
  }
}

EncodedSymbol EncodeEan13(std::u16string_view text, const EncodeOptions& options) {
  return EncodeRetail(kEan13, text, options);
}
EncodedSymbol EncodeUpcA(std::u16string_view text, const EncodeOptions& options) {
  return EncodeRetail(kUpcA, text, options);
}
EncodedSymbol EncodeUpcE(std::u16string_view text, const EncodeOptions& options) {
  return EncodeRetail(kUpcE, text, options);
}

}  // namespace linear
