/*
 * Turns GS1 text into a list of checked AI and value pairs and writes such a list back as symbol
 * data or readable text. ReadElementString picks the bracketed or the raw reader by the first
 * character. Both readers cut off one AI and value at a time, look up the rule and hand the pair
 * to Append, which adds it once CheckValue finds no error; reading stops at the first failure. The
 * writing functions do no checks of their own.
 */
#include "barcode/gs1/gs1_element_string.h"

#include <algorithm>

#include "barcode/gs1/gs1_ai_table.h"

namespace gs1 {

namespace {

constexpr size_t kShortestAi = 2;
constexpr size_t kLongestAi = 4;

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Character set 82: the digits, the letters and ! " % & ' ( ) * + , - . / : ; < = > ? _
bool InSet82(char16_t c) {
  if (IsDigit(c) || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) return true;
  return std::u16string_view(u"!\"%&'()*+,-./:;<=>?_").find(c) != std::u16string_view::npos;
}

// Character set 39: the digits, the capitals and # - /
bool InSet39(char16_t c) {
  return IsDigit(c) || (c >= u'A' && c <= u'Z') || c == u'#' || c == u'-' || c == u'/';
}

bool Allowed(AiCharacters characters, char16_t c) {
  switch (characters) {
    case AiCharacters::Digits: return IsDigit(c);
    case AiCharacters::Set82: return InSet82(c);
    case AiCharacters::Set39: return InSet39(c);
  }
  return false;
}

// Needs six digits, which CheckValue ensures: rules with a date are digits only and exactly six
// long, and both are tested before this call. The day is not compared with the length of the
// month.
bool IsDate(std::string_view yymmdd) {
  const int month = (yymmdd[2] - '0') * 10 + (yymmdd[3] - '0');
  const int day = (yymmdd[4] - '0') * 10 + (yymmdd[5] - '0');
  return month >= 1 && month <= 12 && day <= 31;
}

// The rule's checks on one value, in the order a reader would look.
Gs1Error CheckValue(const AiRule& rule, std::u16string_view value) {
  // Goes first because later steps index the value: in each rule with a check digit, minLength is
  // at least checkDigitEnd.
  if (value.size() < rule.minLength || value.size() > rule.maxLength) return Gs1Error::Length;
  for (size_t i = 0; i < value.size(); ++i) {
    const bool digitRequired = i < rule.leadingDigits;
    if (digitRequired ? !IsDigit(value[i]) : !Allowed(rule.characters, value[i])) return Gs1Error::Character;
  }
  std::string narrow(value.begin(), value.end());  // every character is ASCII now
  if (rule.checkDigitFrom >= 0) {
    const size_t from = size_t(rule.checkDigitFrom);
    const size_t end = rule.checkDigitEnd;
    // For 8003 the range is 1 to 14, so the twelve digits from index 1 are summed and the result
    // is compared with index 13; index 0 stays outside.
    if (CheckDigitOf(std::string_view(narrow).substr(from, end - 1 - from)) != narrow[end - 1])
      return Gs1Error::CheckDigit;
  }
  if (rule.date && !IsDate(narrow)) return Gs1Error::Date;
  return Gs1Error::None;
}

std::string Narrow(std::u16string_view digits) { return std::string(digits.begin(), digits.end()); }

Gs1ElementString Failed(Gs1Error error, std::string ai) {
  Gs1ElementString failed;
  failed.error = error;
  failed.failedAi = std::move(ai);
  return failed;
}

// Appends one element after checking it; false (with the error in *read) when it fails.
bool Append(const AiRule& rule, std::u16string_view ai, std::u16string_view value, Gs1ElementString* read) {
  const Gs1Error error = CheckValue(rule, value);
  // The failure overwrites the whole result, so elements accepted earlier are dropped and the
  // caller can return *read unchanged.
  if (error != Gs1Error::None) {
    *read = Failed(error, Narrow(ai));
    return false;
  }
  read->elements.push_back(Gs1Element{Narrow(ai), Narrow(value)});
  return true;
}

Gs1ElementString ReadBracketed(std::u16string_view text) {
  Gs1ElementString read;
  size_t at = 0;
  while (at < text.size()) {
    if (text[at] != u'(') return Failed(Gs1Error::Syntax, {});
    const size_t close = text.find(u')', at + 1);
    if (close == std::u16string_view::npos) return Failed(Gs1Error::Syntax, {});
    const std::u16string_view ai = text.substr(at + 1, close - at - 1);
    for (char16_t c : ai)
      if (!IsDigit(c)) return Failed(Gs1Error::Syntax, {});
    const AiRule* rule = ai.size() >= kShortestAi && ai.size() <= kLongestAi ? FindAiRule(Narrow(ai)) : nullptr;
    // FindAiRule matches a prefix, so "(0109)" finds the rule 01; comparing the sizes refuses it.
    // An empty pair of brackets also ends here, with an empty AI.
    if (rule == nullptr || rule->ai.size() != ai.size()) return Failed(Gs1Error::UnknownAi, Narrow(ai));
    // A value runs to the next AI; "(" in a value therefore always starts one.
    size_t end = text.find(u'(', close + 1);
    if (end == std::u16string_view::npos) end = text.size();
    const std::u16string_view value = text.substr(close + 1, end - close - 1);
    if (value.empty()) return Failed(Gs1Error::Syntax, Narrow(ai));
    if (!Append(*rule, ai, value, &read)) return read;
    at = end;
  }
  if (read.elements.empty()) return Failed(Gs1Error::Syntax, {});
  return read;
}

Gs1ElementString ReadRaw(std::u16string_view text) {
  Gs1ElementString read;
  size_t at = 0;
  while (at < text.size()) {
    size_t digits = 0;
    while (digits < kLongestAi && at + digits < text.size() && IsDigit(text[at + digits])) ++digits;
    // Up to four digits are tried, and some may already belong to the value: for "0109" the rule
    // is 01, so the AI is cut to two characters.
    const AiRule* rule = digits >= kShortestAi ? FindAiRule(Narrow(text.substr(at, digits))) : nullptr;
    if (rule == nullptr) return Failed(Gs1Error::UnknownAi, Narrow(text.substr(at, digits)));
    const std::u16string_view ai = text.substr(at, rule->ai.size());
    const size_t valueStart = at + ai.size();
    size_t end;
    if (HasPredefinedLength(rule->ai)) {
      // No separator is looked for: after 01 the next 14 characters are taken, or fewer if the
      // text ends, which CheckValue then reports as Length.
      end = std::min(text.size(), valueStart + rule->maxLength);
    } else {
      end = text.find(char16_t(kGroupSeparator), valueStart);
      if (end == std::u16string_view::npos) end = text.size();
    }
    if (!Append(*rule, ai, text.substr(valueStart, end - valueStart), &read)) return read;
    at = end;
    // One separator is skipped, also after a predefined length or at the end of the text. A second
    // one would be taken for the start of an AI and give UnknownAi.
    if (at < text.size() && text[at] == char16_t(kGroupSeparator)) ++at;
  }
  if (read.elements.empty()) return Failed(Gs1Error::Syntax, {});
  return read;
}

const char16_t* ErrorWords(Gs1Error error) {
  switch (error) {
    case Gs1Error::None: return u"no error";
    case Gs1Error::Syntax: return u"not an element string (AIs in brackets, each with a value)";
    case Gs1Error::UnknownAi: return u"unknown AI";
    case Gs1Error::Length: return u"value of the wrong length (a separator missing?)";
    case Gs1Error::Character: return u"character the AI does not allow";
    case Gs1Error::CheckDigit: return u"wrong check digit";
    case Gs1Error::Date: return u"not a date (YYMMDD)";
  }
  return u"error";
}

}  // namespace

Gs1ElementString ReadElementString(std::u16string_view text) {
  if (text.empty()) return Failed(Gs1Error::Syntax, {});
  return text[0] == u'(' ? ReadBracketed(text) : ReadRaw(text);
}

std::u16string EncodedData(const std::vector<Gs1Element>& elements, char16_t separator) {
  std::u16string out;
  for (size_t i = 0; i < elements.size(); ++i) {
    out.append(elements[i].ai.begin(), elements[i].ai.end());
    out.append(elements[i].value.begin(), elements[i].value.end());
    // AB12 under AI 10 followed by AI 17 gets a separator; in the opposite order neither element
    // does, since 17 has a predefined length and 10 is last.
    if (i + 1 < elements.size() && !HasPredefinedLength(elements[i].ai)) out.push_back(separator);
  }
  return out;
}

std::u16string HumanReadable(const std::vector<Gs1Element>& elements) {
  std::u16string out;
  for (const Gs1Element& e : elements) {
    out.push_back(u'(');
    out.append(e.ai.begin(), e.ai.end());
    out.push_back(u')');
    out.append(e.value.begin(), e.value.end());
  }
  return out;
}

// An empty failedAi selects the general wording, whatever the error: an unknown AI without digits
// reads "GS1 element string: unknown AI".
std::u16string DescribeError(const Gs1ElementString& read) {
  std::u16string out = u"GS1 ";
  if (!read.failedAi.empty()) {
    out += u"AI (";
    out.append(read.failedAi.begin(), read.failedAi.end());
    out += u"): ";
  } else {
    out += u"element string: ";
  }
  out += ErrorWords(read.error);
  return out;
}

}  // namespace gs1
