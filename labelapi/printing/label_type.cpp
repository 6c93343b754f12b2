// Catalogue entries ("identifier;flags;description") and the display name's size text.
#include "labelapi/printing/label_type.h"

#include "labelapi/diagnostics/log.h"
#include "labelapi/printing/rollmark.h"
#include "platform/registry/profile.h"

namespace nox {
namespace {

constexpr const char* kModule = "NoxRollmark";
constexpr size_t kEntryReadMax = 199;
constexpr size_t kEntryIdentifierLimit = 64;  // the identifier must be shorter

std::u16string_view SkipBlanks(std::u16string_view text) {
  size_t at = 0;
  while (at < text.size() && text[at] == u' ') ++at;
  return text.substr(at);
}

// Signed decimal: leading blanks and a sign allowed, stops at the first non-digit.
// Saturates instead of overflowing; only the two top flag bits are used.
int32_t ReadDecimal(std::u16string_view text) {
  text = SkipBlanks(text);
  bool negative = false;
  if (!text.empty() && (text[0] == u'+' || text[0] == u'-')) {
    negative = text[0] == u'-';
    text.remove_prefix(1);
  }
  int64_t value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') break;
    value = value * 10 + (c - u'0');
    if (value > INT32_MAX) {
      value = int64_t(INT32_MAX) + 1;
      break;
    }
  }
  if (negative) value = -value;
  if (value > INT32_MAX) value = INT32_MAX;
  return int32_t(value);
}

std::u16string AsciiToU16(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// Hundredths of an inch rounded to a multiple of 5, printed with two decimals.
std::u16string InchText(uint16_t millimetres) {
  int hundredths = int(millimetres) * 1000 / 254;
  int rounded = (hundredths + 3) / 5 * 5;
  std::string text = std::to_string(rounded / 100) + ".";
  int fraction = rounded % 100;
  if (fraction < 10) text += '0';
  text += std::to_string(fraction);
  return AsciiToU16(text);
}

std::u16string SizeText(const LabelTypeRecord& record, bool inches) {
  bool widthOnly = (record.flags & kLabelPrefixC) != 0;
  if (inches) {
    if (widthOnly) return u" (" + InchText(record.width) + u" in)";
    return u" (" + InchText(record.width) + u" x " + InchText(record.length) + u" in)";
  }
  std::u16string width = AsciiToU16(std::to_string(record.width));
  if (widthOnly) return u" (" + width + u" mm)";
  return u" (" + width + u" x " + AsciiToU16(std::to_string(record.length)) + u" mm)";
}

}  // namespace

void FormatLabelSize(LabelTypeRecord* record) {
  if (record == nullptr) return;
  // "iMeasure": 0 metric, anything else inches; the locale answers when the profile does not.
  bool inches = registry::GetProfileInt(u"intl", u"iMeasure", 1) != 0;
  std::u16string size = SizeText(*record, inches);
  std::u16string description = record->description.substr(0, kLabelDescriptionMax);
  if (description.size() + size.size() + 1 > 64) {
    description = description.substr(0, size.size() < 60 ? 60 - size.size() : 0) + u"...";
  }
  record->displayName = description + size;
}

bool ParseLabelTypeString(std::u16string_view entry, LabelTypeRecord* record) {
  if (record == nullptr) return false;
  std::u16string_view text = entry.substr(0, kEntryReadMax);
  size_t first = text.find(u';');
  size_t second = first == std::u16string_view::npos ? first : text.find(u';', first + 1);
  bool ok = first != std::u16string_view::npos && second != std::u16string_view::npos &&
            first < kEntryIdentifierLimit;
  if (ok) {
    *record = LabelTypeRecord{};
    record->identifier = std::u16string(text.substr(0, first));
    int32_t entryFlags = ReadDecimal(SkipBlanks(text.substr(first + 1, second - first - 1)));
    record->description = std::u16string(SkipBlanks(text.substr(second + 1)).substr(0, kLabelDescriptionMax));
    ok = DecodeRollmark(record);
    if (ok) record->flags |= uint16_t(entryFlags & kLabelEntryFlagsMask);
  }
  if (!ok) {
    SetSourceLocation(kModule);
    // The record's address, as a 32-bit value like the rest of the log's numbers.
    ReportError(u"ParseLabelTypeString failed: pld = %08X,  str = '%s'",
                uint32_t(reinterpret_cast<uintptr_t>(record)), entry);
    *record = LabelTypeRecord{};
  }
  return ok;
}

}  // namespace nox
