// What `noxlabel types` shows besides the canvas sizes, which come from the library:
// the catalogue's descriptions and stock sizes (the library exports no catalogue) and
// the display name built from them in the user's measurement system.
#pragma once

#include <cstdint>
#include <string>

namespace noxlabel {

constexpr int32_t kFirstLabelType = 1;
constexpr int32_t kLastLabelType = 33;

struct CatalogueEntry {
  const char* description;  // nullptr for an empty slot
  int32_t widthMm;          // across the print head
  int32_t lengthMm;         // along the feed
};

CatalogueEntry CatalogueEntryOf(int32_t number);

// "Address (1.10 x 3.50 in)" or "Address (28 x 89 mm)".
std::string DisplayName(const CatalogueEntry& entry, bool inches);

// The locale's measurement system (LC_MEASUREMENT). As in the library, a locale that
// is not installed, or C and POSIX, count as U.S. The library's profile setting that
// can override the locale is not reachable through its exports; --units stands in.
bool LocaleUsesInches();

}  // namespace noxlabel
