/*
 * Turns text into a Code 39 module string by looking each character up in a table of 44 patterns.
 * The position in the table doubles as the symbol value, so the reverse index and the modulo-43
 * check both depend on its order. EncodeCode39 frames the data between two start/stop characters
 * and gives up at the first character it cannot encode.
 */
#include "barcode/linear/encode_code39.h"

#include <array>

namespace linear {

namespace {

struct Code39Entry {
  char character;
  std::string_view pattern;  // bar first; "11"/"00" wide, "1"/"0" narrow
};

// ISO/IEC 16388 table in value order; "*" (start/stop) is value 43.
constexpr std::array<Code39Entry, 44> kCode39Table = {{
    {'0', "101001101101"}, {'1', "110100101011"}, {'2', "101100101011"}, {'3', "110110010101"},
    {'4', "101001101011"}, {'5', "110100110101"}, {'6', "101100110101"}, {'7', "101001011011"},
    {'8', "110100101101"}, {'9', "101100101101"}, {'A', "110101001011"}, {'B', "101101001011"},
    {'C', "110110100101"}, {'D', "101011001011"}, {'E', "110101100101"}, {'F', "101101100101"},
    {'G', "101010011011"}, {'H', "110101001101"}, {'I', "101101001101"}, {'J', "101011001101"},
    {'K', "110101010011"}, {'L', "101101010011"}, {'M', "110110101001"}, {'N', "101011010011"},
    {'O', "110101101001"}, {'P', "101101101001"}, {'Q', "101010110011"}, {'R', "110101011001"},
    {'S', "101101011001"}, {'T', "101011011001"}, {'U', "110010101011"}, {'V', "100110101011"},
    {'W', "110011010101"}, {'X', "100101101011"}, {'Y', "110010110101"}, {'Z', "100110110101"},
    {'-', "100101011011"}, {'.', "110010101101"}, {' ', "100110101101"}, {'$', "100100100101"},
    {'/', "100100101001"}, {'+', "100101001001"}, {'%', "101001001001"}, {'*', "100101101101"},
}};

constexpr int kStartStopValue = 43;
constexpr int kCheckModulus = 43;

// Character code -> table value, built once from the table.
constexpr std::array<int8_t, 256> BuildIndex() {
  std::array<int8_t, 256> index{};
  // Zero is the value of "0", so codes without an entry need -1 to stay distinct from it.
  for (auto& v : index) v = -1;
  for (size_t k = 0; k < kCode39Table.size(); ++k) index[uint8_t(kCode39Table[k].character)] = int8_t(k);
  return index;
}
constexpr std::array<int8_t, 256> kCode39Index = BuildIndex();

}  // namespace

int Code39Value(char16_t c) {
  const int code = TableCode(c);
  return code == kNoTableCharacter ? -1 : kCode39Index[size_t(code)];
}

char16_t Code39Character(int value) { return char16_t(kCode39Table[size_t(value)].character); }

std::string_view Code39Pattern(int value) { return kCode39Table[size_t(value)].pattern; }

EncodedSymbol EncodeCode39(std::u16string_view text, const EncodeOptions& options) {
  EncodedSymbol symbol;
  ModuleString& out = symbol.modules;
  const bool extraGap = (options.flags & kFlagVariant20) != 0;
  auto appendCharacter = [&](int value) {
    out.Append(Code39Pattern(value));
    // Every pattern starts and ends with a bar; without this light module the bars of neighbouring
    // characters would merge.
    out.Append('0');
    if (extraGap) out.Append('0');
  };

  out.Append('0');
  appendCharacter(kStartStopValue);
  int sum = 0;
  for (char16_t c : text) {
    const int value = Code39Value(c);
    // "*" inside the data would end the symbol for a reader.
    if (value < 0 || value == kStartStopValue) {
      // The modules appended so far stay in the symbol, so result has to be looked at before
      // modules.
      symbol.result = kResultIllegalCharacter;
      return symbol;
    }
    appendCharacter(value);
    sum += value;
  }
  const bool starsInText = (options.flags & kFlagVariant10) != 0;
  if (starsInText) symbol.printed.Append(u'*');
  symbol.printed.Append(text);
  if (options.checkDigit) {
    // "A1" sums to 10 + 1 = 11, which gives the check character "B". The remainder is at most 42,
    // so it never selects the start/stop pattern.
    const int check = sum % kCheckModulus;
    appendCharacter(check);
    if (options.checkInText) symbol.printed.Append(Code39Character(check));
  }
  if (starsInText) symbol.printed.Append(u'*');
  // The stop bypasses appendCharacter so that extraGap adds no second light module after it.
  out.Append(Code39Pattern(kStartStopValue));
  out.Append('0');
  return symbol;
}

}  // namespace linear
