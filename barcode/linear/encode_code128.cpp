#include "barcode/linear/encode_code128.h"

#include <array>

namespace linear {

namespace {

// ISO/IEC 15417 symbol character widths (bar, space, bar, space, bar, space), values 0..105.
constexpr std::array<std::string_view, kCode128ValueCount> kCode128Widths = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232",
};

constexpr int kSymbolModules = 11;
using SymbolPattern = std::array<char, kSymbolModules>;

constexpr std::array<SymbolPattern, kCode128ValueCount> BuildPatterns() {
  std::array<SymbolPattern, kCode128ValueCount> patterns{};
  for (size_t v = 0; v < patterns.size(); ++v) {
    size_t at = 0;
    char module = '1';
    for (char width : kCode128Widths[v]) {
      for (int w = 0; w < width - '0' && at < kSymbolModules; ++w) patterns[v][at++] = module;
      module = module == '1' ? '0' : '1';
    }
  }
  return patterns;
}
constexpr std::array<SymbolPattern, kCode128ValueCount> kCode128Patterns = BuildPatterns();
constexpr std::string_view kStopPattern = "1100011101011";  // 2331112

constexpr int kCheckModulus = 103;
// Control characters 197..207 stand for the values 95..105.
constexpr int kControlCharacterOffset = 102;

// Character classes of the code set choice.
enum class CharClass : uint8_t {
  Digit,   // "0".."9": set C pairs (in the start decision counted as Either)
  Either,  // codes 32..95 and everything not listed: sets A and B
  OnlyA,   // 0..31 and 128..195: set A only
  OnlyB,   // 96..127: set B only
  Fnc1,
};

enum class CodeSet : uint8_t { A, B, C };

CharClass ClassOf(char16_t c) {
  if (IsDigit(c)) return CharClass::Digit;
  if (c == kCode128Fnc1) return CharClass::Fnc1;
  if (c <= 31 || (c >= 128 && c <= 195)) return CharClass::OnlyA;
  if (c >= 96 && c <= 127) return CharClass::OnlyB;
  return CharClass::Either;
}

bool IsStartCharacter(char16_t c) { return c >= kCode128StartA && c <= kCode128StartC; }

CodeSet SetOfStart(char16_t start) {
  return start == kCode128StartA ? CodeSet::A : start == kCode128StartB ? CodeSet::B : CodeSet::C;
}

char16_t ChooseStart(std::u16string_view text) {
  if (text.size() >= 4 && IsDigit(text[0]) && IsDigit(text[1]) && IsDigit(text[2]) && IsDigit(text[3]))
    return kCode128StartC;
  const CharClass first = ClassOf(text[0]);
  if (first == CharClass::OnlyB) return kCode128StartB;
  if (first == CharClass::Either || first == CharClass::Digit) {
    for (char16_t c : text) {
      const CharClass k = ClassOf(c);
      if (k == CharClass::OnlyB) return kCode128StartB;
      if (k == CharClass::OnlyA) break;
    }
  }
  return kCode128StartA;
}

// A digit run of odd length (5 or more) after a non-digit keeps its last digit out of set C,
// so that the run is an even number of set C digits. The first run that does not qualify
// ends this pass.
void ReleaseLastDigitOfOddRuns(CharClass* classes, int n) {
  int i = 0;
  while (i < n) {
    if (classes[i] != CharClass::Digit) {
      ++i;
      continue;
    }
    int end = i;
    while (end < n && classes[end] == CharClass::Digit) ++end;
    const bool afterCharacter = i > 0 && (classes[i - 1] == CharClass::Either || classes[i - 1] == CharClass::OnlyA ||
                                          classes[i - 1] == CharClass::OnlyB);
    if (afterCharacter) {
      const int run = end - i;
      if (run < 5 || run % 2 == 0) return;
      classes[end - 1] = CharClass::Either;
    }
    i = end;
  }
}

// Characters of either set take the set that is current at them.
void ResolveEitherClasses(CharClass* classes, int n, CodeSet set) {
  for (int i = 0; i < n; ++i) {
    switch (classes[i]) {
      case CharClass::OnlyA: set = CodeSet::A; break;
      case CharClass::OnlyB: set = CodeSet::B; break;
      case CharClass::Either:
        if (set == CodeSet::C) set = CodeSet::B;
        classes[i] = set == CodeSet::A ? CharClass::OnlyA : CharClass::OnlyB;
        break;
      case CharClass::Fnc1:
      case CharClass::Digit: break;
    }
  }
}

struct SequenceWriter {
  Code128Sequence& out;
  void Put(char16_t c) {
    if (out.length < Code128Sequence::kCapacity) out.chars[out.length++] = c;
  }
};

void InsertSetChanges(const char16_t* chars, const CharClass* classes, int n, CodeSet set, SequenceWriter& out) {
  auto isDigit = [&](int k) { return k < n && classes[k] == CharClass::Digit; };
  int p = 0;  // first character not yet placed
  while (p < n) {
    if (set == CodeSet::C) {
      if (isDigit(p) && isDigit(p + 1)) {
        out.Put(chars[p]);
        out.Put(chars[p + 1]);
        p += 2;
        continue;
      }
      // FNC1 has a value in set C too (GS1-128 puts it between digit pairs).
      if (classes[p] == CharClass::Fnc1) {
        out.Put(chars[p++]);
        continue;
      }
      // Leaving set C: the set of the first character that is not a set C pair decides.
      const int decider = isDigit(p) ? p + 1 : p;
      const bool toA = decider >= n || classes[decider] == CharClass::OnlyA;
      out.Put(toA ? kCode128CodeA : kCode128CodeB);
      set = toA ? CodeSet::A : CodeSet::B;
      continue;
    }
    if (isDigit(p) && isDigit(p + 1) && isDigit(p + 2) && isDigit(p + 3)) {
      out.Put(kCode128CodeC);
      for (int k = 0; k < 4; ++k) out.Put(chars[p + k]);
      p += 4;
      set = CodeSet::C;
      continue;
    }
    const CharClass other = set == CodeSet::A ? CharClass::OnlyB : CharClass::OnlyA;
    const CharClass own = set == CodeSet::A ? CharClass::OnlyA : CharClass::OnlyB;
    if (classes[p] == other) {
      const bool shift = p + 1 < n && classes[p + 1] == own;
      if (shift) {
        out.Put(kCode128Shift);
      } else {
        out.Put(set == CodeSet::A ? kCode128CodeB : kCode128CodeA);
        set = set == CodeSet::A ? CodeSet::B : CodeSet::A;
      }
      out.Put(chars[p]);
      // The character after the shifted or switched one belongs to the set now current.
      if (p + 1 < n) out.Put(chars[p + 1]);
      p += 2;
      continue;
    }
    out.Put(chars[p]);
    ++p;
  }
}

}  // namespace

std::string_view Code128Pattern(int value) {
  return {kCode128Patterns[size_t(value)].data(), kSymbolModules};
}

std::string_view Code128StopPattern() { return kStopPattern; }

Code128Sequence ChooseCode128Sets(std::u16string_view text) {
  Code128Sequence sequence;
  SequenceWriter out{sequence};
  if (text.empty() || text.size() > size_t(kMaxTextLength)) return sequence;
  const bool fnc1First = text[0] == kCode128Fnc1 && text.size() > 1;
  if (text[0] > 196 && !IsStartCharacter(text[0]) && !fnc1First) {
    for (char16_t c : text) out.Put(c);
    return sequence;
  }
  // FNC1 in first position (GS1-128) follows the start character the data after it needs.
  const char16_t start = IsStartCharacter(text[0]) ? text[0] : ChooseStart(fnc1First ? text.substr(1) : text);
  const std::u16string_view data = IsStartCharacter(text[0]) ? text.substr(1) : text;
  out.Put(start);

  const int n = int(data.size());
  CharClass classes[kMaxTextLength];
  for (int i = 0; i < n; ++i) classes[i] = ClassOf(data[i]);
  ReleaseLastDigitOfOddRuns(classes, n);
  ResolveEitherClasses(classes, n, SetOfStart(start));
  InsertSetChanges(data.data(), classes, n, SetOfStart(start), out);
  return sequence;
}

Code128Values Code128SymbolValues(std::u16string_view sequence) {
  Code128Values out;
  auto put = [&out](int value) {
    if (out.length < Code128Values::kCapacity) out.values[out.length++] = value;
  };
  auto fail = [&out](int32_t result) {
    out.result = result;
    return out;
  };
  size_t i = 0;
  CodeSet set = CodeSet::B;
  if (!sequence.empty() && IsStartCharacter(sequence[0])) {
    set = SetOfStart(sequence[0]);
    put(kCode128StartAValue + (sequence[0] - kCode128StartA));
    i = 1;
  } else {
    put(kCode128StartBValue);
  }
  bool shifted = false;
  while (i < sequence.size()) {
    const char16_t x = sequence[i];
    if (x > 0xFF) return fail(kResultIllegalCharacter);
    if (set == CodeSet::C) {
      if (IsDigit(x) && i + 1 < sequence.size() && IsDigit(sequence[i + 1])) {
        put(10 * (x - u'0') + (sequence[i + 1] - u'0'));
        i += 2;
        continue;
      }
      if (IsStartCharacter(x)) return fail(kResultInvalidEmbeddedCode);  // start characters belong at the front
      if (x == kCode128CodeB) set = CodeSet::B;
      else if (x == kCode128CodeA) set = CodeSet::A;
      else if (x != kCode128Fnc1) return fail(x - 32 <= 105 ? kResultInvalidEmbeddedCode : kResultIllegalCharacter);
      put(x - kControlCharacterOffset);
      ++i;
      continue;
    }
    // Sets A and B: a character's value is the same in both; the set only decides whether
    // the character can be placed at all.
    const CodeSet here = shifted ? (set == CodeSet::A ? CodeSet::B : CodeSet::A) : set;
    const bool wasShifted = shifted;
    shifted = false;
    if (x > 196) {
      const int value = x - kControlCharacterOffset;
      if (value > 105) return fail(kResultIllegalCharacter);
      // Start characters belong at the front only; control symbols cannot follow SHIFT.
      if (IsStartCharacter(x) || (wasShifted && x >= kCode128Shift)) return fail(kResultInvalidEmbeddedCode);
      if (x == kCode128Shift) shifted = true;
      else if (x == kCode128CodeC) set = CodeSet::C;
      else if (x == kCode128CodeB && here == CodeSet::A) set = CodeSet::B;
      else if (x == kCode128CodeA && here == CodeSet::B) set = CodeSet::A;
      put(value);
      ++i;
      continue;
    }
    const int y = x >= 128 ? x - 128 : x;
    if ((here == CodeSet::A && y >= 96) || (here == CodeSet::B && y < 32)) return fail(kResultInvalidEmbeddedCode);
    put(y < 32 ? y + 64 : y - 32);
    ++i;
  }
  return out;
}

EncodedSymbol EncodeCode128(std::u16string_view text, const EncodeOptions& options) {
  (void)options;
  EncodedSymbol symbol;
  if (text.empty()) {
    symbol.result = kResultInvalidData;
    return symbol;
  }
  for (char16_t c : text) {
    if (c > 0xFF) {
      symbol.result = kResultIllegalCharacter;
      return symbol;
    }
  }
  const Code128Sequence sequence = ChooseCode128Sets(text);
  const Code128Values values = Code128SymbolValues(sequence.view());
  if (values.result != kResultOk) {
    symbol.result = values.result;
    return symbol;
  }
  int sum = values.values[0];
  for (int k = 1; k < values.length; ++k) sum += k * values.values[k];
  ModuleString& out = symbol.modules;
  out.Append('0');
  for (int k = 0; k < values.length; ++k) out.Append(Code128Pattern(values.values[k]));
  out.Append(Code128Pattern(sum % kCheckModulus));
  out.Append(kStopPattern);
  out.Append('0');
  symbol.printed.Append(text);
  return symbol;
}

}  // namespace linear
