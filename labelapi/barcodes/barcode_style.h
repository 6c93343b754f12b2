// The bar code style: which symbology, its ratio and options, and whether and in which
// font the human-readable text is printed. One process-wide style, set by
// NoxSetBarCodeStyle(W) and used by every bar code drawn or measured after it.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"

namespace nox {

constexpr uint32_t kStyleHumanReadable = 0x2;

struct BarCodeStyle {
  bool set = false;    // a style was stored by the last style call
  int32_t type = 0;    // library type (barcode_types.h)
  int32_t ratio = 0;   // wide-to-narrow ratio in tenths; 0 = the engine's default
  uint32_t flags = 0;  // kStyleHumanReadable
  int32_t option1 = 0;
  int32_t option2 = 0;
  gdi::LOGFONTW font{};  // the human-readable text's font
};

const BarCodeStyle& CurrentBarCodeStyle();

// The style call's work: -6 for a public type outside 1 to 24, one of 10 to 19, or a
// ratio other than 0 and 20 to 30; -1 without an open printer (the style is stored
// all the same, with a text height of 0). Returns true when no error code is set.
bool SetBarCodeStyle(int32_t publicType, int32_t ratio, int32_t option1, int32_t option2, bool humanReadable,
                     int32_t textSize, int32_t textAttributes, const char16_t* faceName);

// Leaves no style set (drawing then fails with -6).
void ClearBarCodeStyle();

// The human-readable text's font: height = textSize * dotsPerInch / 300 (truncated),
// weight 700 with attribute 0x1 else 400, italic 0x2, underline 0x4, the face name
// cut to 30 characters, everything else 0.
gdi::LOGFONTW BarCodeTextFont(int32_t textSize, int32_t textAttributes, const char16_t* faceName, int32_t dotsPerInch);

}  // namespace nox
