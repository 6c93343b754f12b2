// A line of text as positioned glyphs, measured and drawn from the same list. Text
// that needs neither shaping nor another face goes glyph by glyph with the font's own
// advances; other text is cut by direction (FriBidi), script and face (the font, or a
// fontconfig fallback at its size for characters it lacks) and every run shaped by
// HarfBuzz.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gdi/font_cache.h"

namespace gdi::detail {

struct PlacedGlyph {
  RealizedFont* font = nullptr;
  uint32_t glyph = 0;  // glyph index in font's face
  int64_t x = 0;       // 26.6 pixels from the line's start to the glyph's origin
  int64_t y = 0;       // 26.6 pixels down from the baseline
};

struct ShapedLine {
  std::vector<PlacedGlyph> glyphs;  // left to right as shown
  int64_t advance = 0;              // 26.6 pixels
  // Pixels above and below the baseline: the font's, or more where a fallback face
  // reaches further, so that its glyphs are not cut off.
  int32_t ascent = 0, descent = 0;
  int32_t Height() const { return ascent + descent; }
};

// dx (device pixels per code point, may be null) replaces the font's advances and keeps
// the characters in their logical order, each in the font's own face.
void ShapeLine(RealizedFont& font, const uint32_t* text, size_t count, const int32_t* dx, ShapedLine& out);

}  // namespace gdi::detail
