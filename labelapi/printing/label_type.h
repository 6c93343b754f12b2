// Label types: the record decoded from a catalogue entry, and its display name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nox {

// Record flags.
constexpr uint16_t kLabelPrintableGroupBit14 = 0x0001;
constexpr uint16_t kLabelStockCrosswise = 0x0002;  // stock wider than long: turns the canvas
constexpr uint16_t kLabelOffsetGroupBit14 = 0x0004;
constexpr uint16_t kLabelExplicitArea = 0x0080;  // printable area and offsets given by the identifier
constexpr uint16_t kLabelPrefixU = 0x0100;
constexpr uint16_t kLabelWide = 0x0200;  // printable width above 24 mm
constexpr uint16_t kLabelPrefixC = 0x0400;  // size text names the width alone
constexpr uint16_t kLabelPrefixB = 0x0800;
constexpr uint16_t kLabelPrefixX = 0x1000;
constexpr uint16_t kLabelEntryFlagsMask = 0xC000;  // copied from the entry's flags field

// Field limits, terminator excluded.
constexpr size_t kLabelIdentifierMax = 19;
constexpr size_t kLabelDescriptionMax = 63;
constexpr size_t kLabelDisplayNameMax = 63;

// One label type; sizes and offsets in whole millimetres.
struct LabelTypeRecord {
  std::u16string identifier;   // canonical Rollmark identifier once decoded
  std::u16string description;
  std::u16string displayName;  // description and size text
  uint16_t number = 0;         // catalogue number once looked up
  uint16_t width = 0;          // across the print head
  uint16_t length = 0;         // along the feed
  uint16_t printableWidth = 0;
  uint16_t printableLength = 0;
  uint16_t xOffset = 0;
  uint16_t yOffset = 0;
  uint16_t indent = 0;  // from the edge of a 48 mm head with the stock centred
  uint16_t flags = 0;

  bool operator==(const LabelTypeRecord&) const = default;
};

// Fills the record from "identifier;flags;description". On failure reports, leaves
// the record all zero and returns false.
[[nodiscard]] bool ParseLabelTypeString(std::u16string_view entry, LabelTypeRecord* record);

// Builds the display name from the description and the sizes, in inches or
// millimetres after the profile's measurement system ("iMeasure" of "intl").
void FormatLabelSize(LabelTypeRecord* record);

}  // namespace nox
