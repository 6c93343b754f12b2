// Values of the engine's parameter record that the encoders read too: the symbology
// numbers, the flag bits and the text limits. No graphics here.
#pragma once

#include <cstdint>

namespace linear {

// Engine symbology numbers the label library reaches.
enum SymbologyNumber : int32_t {
  kEan13 = 0,
  kUpcA = 4,
  kUpcE = 5,
  kCode39 = 8,
  kCode128 = 9,
  kInterleaved2of5 = 12,
  kCodabar = 16,
  kPostnet = 30,
  kRm4scc = 34,
};

// `flags` bits.
constexpr uint32_t kFlagOutsideMarks = 0x01;  // "<" ">" beside generic text, ">" after EAN-13, UPC-E outer digits
constexpr uint32_t kFlagBearerVariant = 0x02;
constexpr uint32_t kFlagTransparent = 0x04;  // no background fill, transparent text, clipped generic text
constexpr uint32_t kFlagBearerFullWidth = 0x08;
constexpr uint32_t kFlagVariant10 = 0x10;  // Code 39 "*" in text, ITF weights 4/9, UPC-E number system 1
constexpr uint32_t kFlagVariant20 = 0x20;  // Code 39 extra gap module
// printedText, as the caller filled it, is the human-readable text (GS1-128: the AIs in
// brackets, which the data does not show).
constexpr uint32_t kFlagPrintedTextGiven = 0x40;
// No fill under a white background: the area is white already, or the symbol goes onto
// what is there as a white drawing combined with AND would.
constexpr uint32_t kFlagKeepArea = 0x100;

constexpr int kTextCapacity = 84;   // UTF-16 units of `text` and `printedText`, terminator included
constexpr int kMaxTextLength = 80;  // characters the engine accepts

}  // namespace linear
