/*
 * Turns text into a Codabar module string by table lookup. The encoder first settles the start and
 * stop characters and the data between them, then appends start, data and stop through one helper,
 * so that bars and gaps are built alike for all three. An unencodable data character clears the
 * modules gathered so far and leaves only a result code.
 */
#include "barcode/linear/encode_codabar.h"

#include <array>

namespace linear {

namespace {

struct CodabarEntry {
  char character;
  std::string_view pattern;
};

// Published Codabar widths: seven elements, bar first ("11"/"00" wide).
constexpr std::array<CodabarEntry, 24> kCodabarTable = {{
    {'0', "101010011"}, {'1', "101011001"}, {'2', "101001011"}, {'3', "110010101"},
    {'4', "101101001"}, {'5', "110101001"}, {'6', "100101011"}, {'7', "100101101"},
    {'8', "100110101"}, {'9', "110100101"}, {'-', "101001101"}, {'$', "101100101"},
    {':', "1101011011"}, {'/', "1101101011"}, {'.', "1101101101"}, {'+', "1011011011"},
    {'A', "1011001001"}, {'B', "1001001011"}, {'C', "1010010011"}, {'D', "1010011001"},
    {'T', "1011001001"}, {'N', "1001001011"}, {'*', "1010010011"}, {'E', "1010011001"},
}};

constexpr char16_t kExplicitStartStop = u'^';

const CodabarEntry* Find(char16_t c) {
  for (const CodabarEntry& entry : kCodabarTable)
    if (char16_t(entry.character) == c) return &entry;
  return nullptr;
}

char16_t Upper(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; }

// Each pattern ends in a bar, so the added "0" is the gap that keeps the next character's first
// bar apart. "12" with the default A and C gives 11 + 10 + 10 + 11 = 42 modules.
bool AppendCharacter(ModuleString& out, char16_t c) {
  const CodabarEntry* entry = Find(c);
  if (!entry) return false;
  out.Append(entry->pattern);
  out.Append('0');
  return true;
}

}  // namespace

std::string_view CodabarPattern(char16_t c) {
  const CodabarEntry* entry = Find(c);
  return entry ? entry->pattern : std::string_view{};
}

bool IsCodabarStartStop(char16_t c) {
  switch (c) {
    case u'A': case u'B': case u'C': case u'D': case u'T': case u'N': case u'*': case u'E': return true;
    default: return false;
  }
}

EncodedSymbol EncodeCodabar(std::u16string_view text, const EncodeOptions& options) {
  EncodedSymbol symbol;
  if (options.checkDigit) {
    symbol.result = kResultInvalidParameters;
    return symbol;
  }
  char16_t start = u'A';
  char16_t stop = u'C';
  std::u16string_view data = text;
  bool upperCase = false;
  if (!text.empty() && text[0] == kExplicitStartStop) {
    // "^AB" alone passes: the data is then empty and the symbol is just start and stop.
    if (text.size() < 3) {
      symbol.result = kResultInvalidLength;
      return symbol;
    }
    start = Upper(text[1]);
    stop = Upper(text[2]);
    data = text.substr(3);
    upperCase = true;
  } else if (text.size() >= 2 && IsCodabarStartStop(text.front()) && IsCodabarStartStop(text.back())) {
    start = text.front();
    stop = text.back();
    data = text.substr(1, text.size() - 2);
  }
  // Only the "^" form can fail here; passing guarantees that both characters are in the table, so
  // the appends of start and stop can ignore the result.
  if (!IsCodabarStartStop(start) || !IsCodabarStartStop(stop)) {
    symbol.result = kResultIllegalCharacter;
    return symbol;
  }

  ModuleString& out = symbol.modules;
  AppendCharacter(out, start);
  for (char16_t c : data) {
    if (c == u' ') continue;
    const char16_t d = upperCase ? Upper(c) : c;
    // The table also holds the start/stop characters, so the lookup alone would accept them as
    // data.
    if (IsCodabarStartStop(d) || !AppendCharacter(out, d)) {
      out.Clear();
      symbol.result = kResultIllegalCharacter;
      return symbol;
    }
  }
  AppendCharacter(out, stop);
  // "A12B" prints whole, "^AB12" prints "12", and the default A and C are not printed.
  const std::u16string_view shown = upperCase ? data : text;
  for (char16_t c : shown) symbol.printed.Append(upperCase ? Upper(c) : c);
  return symbol;
}

}  // namespace linear
