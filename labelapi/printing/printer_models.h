// The Tessaly models the library drives, recognised by their driver names.
#pragma once

#include <cstdint>
#include <string_view>

// One model table row with its derived values.
struct NoxModelRecord {
  const char16_t* driverName = u"";
  uint32_t modelBit = 0;
  int32_t dotsPerMetre = 0;  // for the bar code front end's module widths
  int32_t pictureTone = 0;   // for pictures
};

// The model table, read-only (no state of its own).
class CNOXInfo {
 public:
  // Compares driverName (from the product word on) case-insensitively with every
  // row; fills *model with the first equal row and returns its model bit, 0 when none.
  static uint32_t LookupDriver(std::u16string_view driverName, NoxModelRecord* model);
  // The resolution a printer with driverName is made for, found as opening finds its
  // model (from the product word "Tessaly" on): 300 or 203; 0 when it names no model.
  static int32_t DotsPerInchOf(std::u16string_view driverName);
};
