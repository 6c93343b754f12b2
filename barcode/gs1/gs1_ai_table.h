// The GS1 Application Identifiers this library accepts, as GS1's standard lists
// them: each AI's format (digits only or the GS1 character sets),
// its length, whether it ends with a GS1 check digit and whether it is a date.
#pragma once

#include <cstdint>
#include <string_view>

namespace gs1 {

enum class AiCharacters : uint8_t {
  Digits,  // N: 0-9
  Set82,   // X: the 82 characters of GS1 AI encodable character set 82
  Set39,   // C: 0-9 A-Z # - / (character set 39)
};

struct AiRule {
  std::string_view ai;  // two to four digits
  AiCharacters characters;
  uint8_t minLength;  // of the value, the AI not counted
  uint8_t maxLength;
  int8_t checkDigitFrom;  // the check digit covers value[checkDigitFrom, checkDigitEnd); -1: none
  uint8_t checkDigitEnd;  // one past the check digit
  bool date;              // YYMMDD with a month of 01-12 and a day of 00-31
  uint8_t leadingDigits;  // an X value whose first characters must be digits (253, 421, 703s, 8003)
};

// In `ai` of a rule, the last digit may stand for a range: n = 0-6 (decimal places of a
// measure), d = 0-9, q = 0-3, f = 0-5.

// The rule of the AI at the start of `digits` (the AI's own digits and whatever
// follows); nullptr when no AI of the table starts there.
const AiRule* FindAiRule(std::string_view digits);

// True when an element of this AI never needs a separator after it: its first two
// digits are in the GS1 table of AIs with a predefined length (00-04, 11-20, 23, 31-36,
// 41). Every other element that is not the last is followed by FNC1 (or GS).
bool HasPredefinedLength(std::string_view ai);

// The GS1 check digit (weights 3 and 1 from the right) of the digits before it.
char CheckDigitOf(std::string_view digitsWithoutCheck);

}  // namespace gs1
