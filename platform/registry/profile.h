// Profile settings (section + key), the desktop's per-user initialisation settings.
//
// Stored in the registry under HKEY_CURRENT_USER "Profile\<section>" as strings.
// The measurement setting "iMeasure" of section "intl" (0 metric, 1 U.S.) falls back
// to the user's locale (LC_MEASUREMENT) when the profile does not hold it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace registry {

// The stored text, else the locale's answer (intl/iMeasure only), else defaultValue.
std::u16string GetProfileString(std::u16string_view section, std::u16string_view key,
                                std::u16string_view defaultValue);
// The leading decimal number of the stored text (0 when it has none), else the
// locale's answer (intl/iMeasure only), else defaultValue.
int32_t GetProfileInt(std::u16string_view section, std::u16string_view key, int32_t defaultValue);
// Returns 0 or an errno value, as the registry calls do.
int WriteProfileString(std::u16string_view section, std::u16string_view key, std::u16string_view value);

// The user's measurement system from LC_MEASUREMENT: 0 metric, 1 U.S.
int32_t LocaleMeasurementSystem();

}  // namespace registry
