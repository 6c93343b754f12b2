/*
 * Keeps a fixed table of label stock and turns its rows into display text in millimetres or
 * inches. CatalogueEntryOf picks a row by type number, DisplayName formats it, and
 * LocaleUsesInches answers from the environment which unit suits the user. Sizes stay in whole
 * millimetres until they are formatted.
 */
#include "tools/noxlabel/label_catalogue.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdio>
#include <cstdlib>

namespace noxlabel {
namespace {

// A row's position is its type number less one, so the unused number 6 keeps an empty row;
// dropping it would shift the later types.
const CatalogueEntry kEntries[kLastLabelType] = {
    {"Address", 28, 89},
    {"Shipping", 54, 101},
    {"Diskette", 54, 70},
    {"Large Address (Euro)", 36, 89},
    {"1x2 Multi-Purpose", 28, 50},
    {nullptr, 0, 0},
    {"Video Cassette Spine", 19, 147},
    {"Video Cassette Face", 46, 77},
    {"8mm Spine", 10, 72},
    {"File Folder", 14, 87},
    {"35mm Slide", 38, 11},
    {"Name Badge", 54, 70},
    {"Euro Folder Narrow", 38, 189},
    {"Euro Folder Wide", 54, 189},
    {"Removable Disk", 50, 59},
    {"Electronic Postage", 50, 164},
    {"Jewelry", 54, 31},
    {"Euro Name Tag", 38, 67},
    {"Hanging File Folder 1/3 Cut", 30, 89},
    {"Hanging File Folder 1/5 Cut", 30, 50},
    {"European Hanging File Folder", 39, 60},
    {"Fanfold Card Stock", 56, 86},
    {"European Name Tag Large", 56, 86},
    {"Retail Label", 34, 38},
    {"Security Paper", 54, 150},
    {"Topcoated Paper", 54, 150},
    {"Return Address", 14, 50},
    {"Round", 28, 30},
    {"Multi-Part", 54, 104},
    {"Clear Return Address", 16, 51},
    {"Tamper Proof Label", 54, 25},
    {"Postage Label", 34, 40},
    {"Large Postage Label", 34, 65},
};

// Hundredths of an inch rounded up to a multiple of five, as the catalogue shows them.
std::string Inches(int32_t millimetres) {
  const int32_t hundredths = millimetres * 1000 / 254;
  // Adding 3 sends a remainder of 2 to 4 up and a remainder of 1 down: 54 mm gives 212, then 215
  // (2.15); 36 mm gives 141, then 140 (1.40).
  const int32_t rounded = (hundredths + 3) / 5 * 5;
  char text[32];
  std::snprintf(text, sizeof text, "%0.2f", rounded / 100.0);
  return text;
}

}  // namespace

CatalogueEntry CatalogueEntryOf(int32_t number) {
  if (number < kFirstLabelType || number > kLastLabelType) return CatalogueEntry{nullptr, 0, 0};
  return kEntries[number - 1];
}

std::string DisplayName(const CatalogueEntry& entry, bool inches) {
  if (entry.description == nullptr) return std::string();
  const std::string size = inches ? " (" + Inches(entry.widthMm) + " x " + Inches(entry.lengthMm) + " in)"
                                  : " (" + std::to_string(entry.widthMm) + " x " + std::to_string(entry.lengthMm) +
                                        " mm)";
  return entry.description + size;
}

// The locale that governs LC_MEASUREMENT; C and POSIX state no preference.
static bool LocaleStatesNothing() {
  // The first variable that is set and not empty decides, so LC_ALL=C wins over LANG=de_DE.UTF-8.
  for (const char* variable : {"LC_ALL", "LC_MEASUREMENT", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || value[0] == '\0') continue;
    const std::string name = value;
    return name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0;
  }
  return true;
}

bool LocaleUsesInches() {
  if (LocaleStatesNothing()) return true;
  const locale_t user = newlocale(LC_MEASUREMENT_MASK, "", static_cast<locale_t>(0));
  if (user == static_cast<locale_t>(0)) return true;
  // The item is one byte holding a number, not text, and it belongs to the locale, so it is read
  // before freelocale.
  const char* measurement = nl_langinfo_l(_NL_MEASUREMENT_MEASUREMENT, user);
  const bool inches = measurement != nullptr && measurement[0] == 2;
  freelocale(user);
  return inches;
}

}  // namespace noxlabel
