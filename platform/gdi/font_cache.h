// Fonts realised at a pixel size: FreeType faces opened once per file, glyphs rendered
// monochrome once per size and kept in one arena per realised font.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/gdi.h"

namespace gdi::detail {

struct GlyphImage {
  int32_t left = 0;     // from the pen position to the first column
  int32_t top = 0;      // from the baseline up to the first row
  int32_t width = 0;
  int32_t rows = 0;
  int32_t pitch = 0;    // bytes per row in the arena, most significant bit leftmost, 1 = ink
  int32_t advance = 0;  // 26.6 pixels
  size_t offset = 0;    // first byte in the arena
};

// All in device pixels.
struct FontMetrics {
  int32_t height = 0, ascent = 0, descent = 0, internalLeading = 0, externalLeading = 0;
  int32_t aveCharWidth = 0, maxCharWidth = 0;
  int32_t underlinePosition = 0;  // top of the underline, below the baseline
  int32_t underlineThickness = 1;
  int32_t strikeoutPosition = 0;  // top of the stroke, above the baseline
  int32_t strikeoutThickness = 1;
};

class RealizedFont {
 public:
  RealizedFont() : serial(++lastSerial) {}
  virtual ~RealizedFont() = default;
  // Unique for the life of the process, unlike the object's address.
  const uint64_t serial;
  virtual const FontMetrics& Metrics() const = 0;
  virtual const GlyphImage& Glyph(uint32_t codePoint) = 0;
  virtual const uint8_t* Bits(const GlyphImage& glyph) const = 0;

 private:
  static inline uint64_t lastSerial = 0;
};

// The font at a device height (> 0 cell height, < 0 character height, 0 default) and
// average character width (0: the face's own proportions). nullptr when no font can be
// had. The pointer stays valid until the next call.
RealizedFont* RealizeFont(const LOGFONTW& font, int32_t deviceHeight, int32_t deviceWidth);

}  // namespace gdi::detail
