// POSTNET (USPS, 11-digit form) and RM4SCC (Royal Mail 4-state customer code).
#pragma once

#include <string_view>

#include "barcode/linear/encoded_symbol.h"

namespace linear {

// POSTNET module alphabet: "1" full bar, "0" half bar.
std::string_view PostnetDigitBars(int digit);
// RM4SCC module alphabet: "0" tracker, "1" descender, "2" ascender, "3" full bar.
constexpr char kRm4sccTracker = '0';
constexpr char kRm4sccDescender = '1';
constexpr char kRm4sccAscender = '2';
constexpr char kRm4sccFull = '3';
// Value 0..35 of a digit or capital, -1 for anything else.
int Rm4sccValue(char16_t c);
char16_t Rm4sccCharacter(int value);
std::string_view Rm4sccBars(int value);
// The check character value of an upper-cased text of digits, capitals and blanks.
int Rm4sccCheckValue(std::u16string_view text);

// The digits of the text (other characters dropped) must be 11; the modulo-10 check digit
// is always appended. Frame bar "1", five bars per digit, frame bar "1". Nothing printed.
EncodedSymbol EncodePostnet(std::u16string_view text, const EncodeOptions& options);

// At least 3 characters, upper-cased; digits and capitals, blanks skipped, anything else
// result 4. With checkDigit the row/column check character is appended. Start "2", four
// bars per character, stop "3". Nothing printed.
EncodedSymbol EncodeRm4scc(std::u16string_view text, const EncodeOptions& options);

}  // namespace linear
