// GS1 element strings: read in the bracketed form people write,
// "(01)09521234543213(17)261231(10)AB12", or as the raw form a scanner delivers
// (AIs and values run together, GS after every variable-length value that is not the
// last), checked AI by AI against the table, and written out again for a symbol's data
// and for its human-readable text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gs1 {

enum class Gs1Error : int32_t {
  None = 0,
  Syntax,         // not an element string: no "(" at the start, a ")" missing, an empty value
  UnknownAi,      // no AI of the table
  Length,         // a value shorter or longer than its AI allows (also a missing separator)
  Character,      // a character the AI's format does not allow
  CheckDigit,     // the check digit of a GTIN, SSCC, GLN and the like is wrong
  Date,           // a date AI with a month outside 01-12 or a day outside 00-31
};

struct Gs1Element {
  std::string ai;
  std::string value;
};

struct Gs1ElementString {
  Gs1Error error = Gs1Error::None;
  std::string failedAi;  // the AI the error is about; empty for a syntax error before any AI
  std::vector<Gs1Element> elements;
};

constexpr char kGroupSeparator = 29;

// Reads text (UTF-16 as the library's callers give it) as an element string.
// Bracketed when it starts with "(", raw otherwise. Every element is checked.
Gs1ElementString ReadElementString(std::u16string_view text);

// The symbol's data after its leading FNC1: AIs and values in order, `separator` after
// each value whose AI has no predefined length, except after the last.
std::u16string EncodedData(const std::vector<Gs1Element>& elements, char16_t separator);

// "(01)09521234543213(17)261231(10)AB12".
std::u16string HumanReadable(const std::vector<Gs1Element>& elements);

// A short English description of an error, naming the AI: "GS1 AI (17): bad date".
std::u16string DescribeError(const Gs1ElementString& read);

}  // namespace gs1
