/*
 * Reads and writes per-user settings as string values in the registry, one key below "Profile" for
 * each section. A read asks the registry first, then, for the measurement setting alone, the
 * user's locale, and last takes the caller's default. Numbers are stored as text too and parsed on
 * reading. A read never reports an error, while a write returns the registry's errno value.
 */
#include "platform/registry/profile.h"

#include <langinfo.h>
#include <locale.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/registry/registry.h"
#include "platform/registry/value_file.h"

namespace registry {
namespace {

// A missing key, a missing value and a value that is not a string all give false, so the callers
// fall back alike. An empty stored string is still a hit: GetProfileInt then returns 0, not its
// default.
bool StoredProfileString(std::u16string_view section, std::u16string_view key, std::u16string* value) {
  // A section is one key name; a backslash would make it a path.
  if (section.empty() || section.find(u'\\') != std::u16string_view::npos) return false;
  Key profileKey;
  if (OpenKey(HKEY_CURRENT_USER, u"Profile\\" + std::u16string(section), &profileKey) != 0) return false;
  return GetString(profileKey, key, value) == 0;
}

bool IsMeasurementSetting(std::u16string_view section, std::u16string_view key) {
  return SameName(section, u"intl") && SameName(key, u"iMeasure");
}

int32_t LeadingNumber(std::u16string_view s) {
  size_t i = 0;
  while (i < s.size() && s[i] == u' ') ++i;
  const bool negative = i < s.size() && s[i] == u'-';
  if (negative || (i < s.size() && s[i] == u'+')) ++i;
  int64_t value = 0;
  for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) {
    value = value * 10 + (s[i] - u'0');
    // Capping at each digit keeps the int64_t from overflowing however long the text is. For
    // "99999999999" the tenth digit caps value at 2147483648 and the eleventh caps it again; the
    // result is INT32_MAX. With a minus sign the cap is exactly INT32_MIN.
    if (value > INT32_MAX) value = int64_t(INT32_MAX) + 1;  // saturate
  }
  if (negative) value = -value;
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return int32_t(value);
}

std::u16string NumberText(int32_t n) {
  std::u16string out;
  for (const char c : std::to_string(n)) out.push_back(char16_t(c));
  return out;
}

// The locale name that governs LC_MEASUREMENT, as the C library picks it.
std::string MeasurementLocaleName() {
  // The first variable that is set and not empty decides; an empty LC_ALL lets LC_MEASUREMENT or
  // LANG speak.
  for (const char* variable : {"LC_ALL", "LC_MEASUREMENT", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] != '\0') return value;
  }
  return "";
}

// C and POSIX are the absence of a user's choice, not a choice of metric.
bool IsNeutralLocale(const std::string& name) {
  return name.empty() || name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0;
}

}  // namespace

int32_t LocaleMeasurementSystem() {
  if (IsNeutralLocale(MeasurementLocaleName())) return 1;  // nothing says: U.S.
  // The empty name reads the user's environment into a separate locale object, so the program's
  // global locale is neither consulted nor changed.
  const locale_t user = newlocale(LC_MEASUREMENT_MASK, "", static_cast<locale_t>(0));
  if (user == static_cast<locale_t>(0)) return 1;  // a locale that is not installed says nothing: U.S.
  // The item is a byte holding a number, not a digit character, hence the comparison with 2 rather
  // than '2'. It must be read before freelocale.
  const char* measurement = nl_langinfo_l(_NL_MEASUREMENT_MEASUREMENT, user);
  const int32_t system = (measurement != nullptr && measurement[0] == 2) ? 1 : 0;
  freelocale(user);
  return system;
}

std::u16string GetProfileString(std::u16string_view section, std::u16string_view key,
                                std::u16string_view defaultValue) {
  std::u16string value;
  if (StoredProfileString(section, key, &value)) return value;
  if (IsMeasurementSetting(section, key)) return NumberText(LocaleMeasurementSystem());
  return std::u16string(defaultValue);
}

int32_t GetProfileInt(std::u16string_view section, std::u16string_view key, int32_t defaultValue) {
  std::u16string value;
  if (StoredProfileString(section, key, &value)) return LeadingNumber(value);
  if (IsMeasurementSetting(section, key)) return LocaleMeasurementSystem();
  return defaultValue;
}

int WriteProfileString(std::u16string_view section, std::u16string_view key, std::u16string_view value) {
  if (section.empty() || section.find(u'\\') != std::u16string_view::npos) return EINVAL;
  Key profileKey;
  if (const int error = CreateKey(HKEY_CURRENT_USER, u"Profile\\" + std::u16string(section), &profileKey)) return error;
  return SetString(profileKey, key, value);
}

}  // namespace registry
