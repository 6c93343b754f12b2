// Code 128 (ISO/IEC 15417): code set choice, symbol values, modulo-103 check, module string.
#pragma once

#include <string_view>

#include "barcode/linear/encoded_symbol.h"

namespace linear {

// Characters that stand for Code 128 control symbols inside the text.
constexpr char16_t kCode128Shift = 200;
constexpr char16_t kCode128CodeC = 201;
constexpr char16_t kCode128CodeB = 202;  // in sets A and C (FNC4 in set B)
constexpr char16_t kCode128CodeA = 203;  // in sets B and C (FNC4 in set A)
constexpr char16_t kCode128Fnc1 = 204;
constexpr char16_t kCode128StartA = 205;
constexpr char16_t kCode128StartB = 206;
constexpr char16_t kCode128StartC = 207;

constexpr int kCode128StartAValue = 103;
constexpr int kCode128StartBValue = 104;
constexpr int kCode128StartCValue = 105;
constexpr int kCode128ValueCount = 106;

// The 11-module pattern of a symbol value 0..105.
std::string_view Code128Pattern(int value);
// The 13-module stop pattern.
std::string_view Code128StopPattern();

// A text of at most 80 characters with its code set characters chosen: a start character
// (205..207) followed by the data with SHIFT/CODE characters inserted. A text starting
// with another code above 196 than FNC1 is returned unchanged (it is then encoded in
// set B); a leading FNC1 (GS1-128) comes right after the start character.
struct Code128Sequence {
  static constexpr int kCapacity = 2 * kMaxTextLength + 2;
  char16_t chars[kCapacity];
  int length = 0;
  std::u16string_view view() const { return {chars, size_t(length)}; }
};
Code128Sequence ChooseCode128Sets(std::u16string_view text);

// Symbol values of a chosen sequence, start value first; result 4 or 5 for a character that
// cannot be written or cannot be placed in the current set.
struct Code128Values {
  static constexpr int kCapacity = Code128Sequence::kCapacity + 1;
  int values[kCapacity];
  int length = 0;
  int32_t result = kResultOk;
};
Code128Values Code128SymbolValues(std::u16string_view sequence);

// Printed text: the input text.
EncodedSymbol EncodeCode128(std::u16string_view text, const EncodeOptions& options);

}  // namespace linear
