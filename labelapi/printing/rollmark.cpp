/*
 * Turns a label identifier into sizes, offsets, an index number and flags. DecodeRollmark strips
 * the prefix letter, splits the rest at hyphens and decodes each part with its own check; the
 * printable area comes from two further groups or, without them, from SetDefaultArea. The flags
 * gather in a local variable and reach the record together with the rebuilt identifier only when
 * every part was valid.
 */
#include "labelapi/printing/rollmark.h"

#include <array>
#include <optional>
#include <vector>

namespace nox {
namespace {

// A character's position is its 5-bit value. E, I, O and U are absent, so a leading U cannot
// belong to a group.
constexpr std::u16string_view kAlphabet = u"0123456789ABCDFGHJKLMNPQRSTVWXYZ";

int AlphabetValue(char16_t c) {
  size_t at = kAlphabet.find(c);
  return at == std::u16string_view::npos ? -1 : int(at);
}

struct Group {
  uint16_t a = 0;  // 6 bits
  uint16_t b = 0;  // 8 bits
  bool e = false;  // bit 14
};

// c0, check, c2, c3: v = c0 * 1024 + c2 * 32 + c3, valid when (c0 + c2 + c3) mod 10
// equals the check character's value.
std::optional<Group> DecodeGroup(std::u16string_view part) {
  if (part.size() != 4) return std::nullopt;
  int c0 = AlphabetValue(part[0]);
  int check = AlphabetValue(part[1]);
  int c2 = AlphabetValue(part[2]);
  int c3 = AlphabetValue(part[3]);
  if (c0 < 0 || check < 0 || c2 < 0 || c3 < 0) return std::nullopt;
  // The sum is taken modulo 10, so only the characters 0 to 9 can pass as a check.
  if ((c0 + c2 + c3) % 10 != check) return std::nullopt;
  // The largest v is 32767, 15 bits. "18VY" has 1 + 27 + 30 = 58, check 8, and v = 1024 + 864 + 30
  // = 1918: a is 62, b is 29 and bit 14 is clear.
  int v = c0 * 1024 + c2 * 32 + c3;
  return Group{uint16_t(v & 0x3F), uint16_t((v >> 6) & 0xFF), ((v >> 14) & 1) != 0};
}

// Two alphabet characters i, j and the digit (32 i + j) mod 9; the value is 32 i + j.
std::optional<uint16_t> DecodeIndexGroup(std::u16string_view part) {
  if (part.size() != 3) return std::nullopt;
  int i = AlphabetValue(part[0]);
  int j = AlphabetValue(part[1]);
  if (i < 0 || j < 0 || part[2] < u'0' || part[2] > u'9') return std::nullopt;
  int value = 32 * i + j;
  // "105" gives 32 * 1 + 0 = 32, and 32 mod 9 is the 5 at its end.
  if (value % 9 != part[2] - u'0') return std::nullopt;
  return uint16_t(value);
}

std::u16string UpperCaseAscii(std::u16string_view text) {
  std::u16string upper(text);
  for (char16_t& c : upper) {
    if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
  }
  return upper;
}

// The parts are views into the caller's text, which must outlive them unchanged. Empty pieces
// between hyphens are skipped, and anything after the last allowed part is dropped.
std::vector<std::u16string_view> SplitAtHyphens(std::u16string_view text, size_t maxParts) {
  std::vector<std::u16string_view> parts;
  size_t start = 0;
  while (start <= text.size() && parts.size() < maxParts) {
    size_t end = text.find(u'-', start);
    if (end == std::u16string_view::npos) end = text.size();
    if (end > start) parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// The area is two less than the width, at most 48, and drops to 24 on labels narrower than 31.
// Width 62 gives 48 with xOffset 7 and indent 0; width 29 gives 27, then 24, with xOffset 2 and
// indent 12.
void SetDefaultArea(LabelTypeRecord* record) {
  uint16_t printable = uint16_t(record->width - 2);
  if (printable > 48) printable = 48;
  if (printable > 24 && record->width < 31) printable = 24;
  record->printableWidth = printable;
  record->printableLength = uint16_t(record->length - 8);
  record->xOffset = uint16_t((int(record->width) - int(printable)) / 2);
  record->yOffset = 0;
  record->indent = uint16_t((48 - int(printable)) / 2);
}

}  // namespace

// A false return may leave new sizes in the record, so callers must not use them; identifier and
// flags are then still the old ones.
bool DecodeRollmark(LabelTypeRecord* record) {
  if (record == nullptr) return false;
  std::u16string text = UpperCaseAscii(record->identifier.substr(0, kLabelIdentifierMax));
  uint16_t flags = 0;

  // Five characters are one prefix letter and a size group, so an unknown letter is refused here.
  if (text.size() == 5) {
    switch (text[0]) {
      case u'B': flags |= kLabelPrefixB; break;
      case u'C': flags |= kLabelPrefixC; break;
      case u'U': flags |= kLabelPrefixU; break;
      case u'X': flags |= kLabelPrefixX; break;
      default: return false;
    }
    text.erase(0, 1);
  }
  // Longer identifiers can carry only the U prefix; the five-character form has already lost its
  // letter above.
  if (!text.empty() && text[0] == u'U') {
    flags |= kLabelPrefixU;
    text.erase(0, 1);
  }
  // The size group alone takes 4 characters, with an index 8, with area and offset groups 14, and
  // with all of them 18.
  if (text.size() != 4 && text.size() != 8 && text.size() != 14 && text.size() != 18) return false;

  std::vector<std::u16string_view> parts = SplitAtHyphens(text, 4);
  if (parts.empty()) return false;

  std::optional<Group> size = DecodeGroup(parts[0]);
  if (!size) return false;
  record->width = size->a;
  if (flags & kLabelPrefixB) {
    // Bit 14 serves as the low bit of the length here, giving 0 to 511; with prefix X it adds half
    // a step of 8, and otherwise it is a flag of its own.
    record->length = uint16_t(2 * size->b + (size->e ? 1 : 0));
  } else if (flags & kLabelPrefixX) {
    record->length = uint16_t(8 * size->b + (size->e ? 4 : 0));
  } else {
    record->length = size->b;
    if (size->e) flags |= kLabelStockCrosswise;
  }

  bool threeGroups = parts.size() >= 3;
  if (threeGroups) {
    std::optional<Group> area = DecodeGroup(parts[1]);
    std::optional<Group> offset = DecodeGroup(parts[2]);
    if (!area || !offset) return false;
    record->printableWidth = area->a;
    record->printableLength = area->b;
    if (area->e) flags |= kLabelPrintableGroupBit14;
    record->xOffset = offset->a;
    record->yOffset = offset->b;
    if (offset->e) flags |= kLabelOffsetGroupBit14;
    int head = record->width < 48 ? record->width : 48;
    record->indent = uint16_t((48 - head) / 2 + record->xOffset);
    flags |= kLabelExplicitArea;
  } else {
    SetDefaultArea(record);
  }
  if (record->printableWidth > 24) flags |= kLabelWide;

  record->number = 0;
  // The index follows the offset group when there are three groups, else it comes straight after
  // the size.
  size_t indexPart = threeGroups ? 3 : 1;
  if (parts.size() > indexPart) {
    std::optional<uint16_t> index = DecodeIndexGroup(parts[indexPart]);
    if (!index) return false;
    record->number = *index;
  }

  // The index group is left out of the canonical form, so identifiers differing only in their
  // index become equal; the index survives in number.
  std::u16string canonical;
  if (flags & kLabelPrefixU) {
    canonical = u"U";
  } else if (flags & kLabelPrefixB) {
    canonical = u"B";
  } else if (flags & kLabelPrefixX) {
    canonical = u"X";
  } else if (flags & kLabelPrefixC) {
    canonical = u"C";
  }
  canonical += parts[0];
  if (threeGroups) {
    canonical += u'-';
    canonical += parts[1];
    canonical += u'-';
    canonical += parts[2];
  }
  record->identifier = canonical;
  record->flags = flags;
  FormatLabelSize(record);
  return true;
}

}  // namespace nox
