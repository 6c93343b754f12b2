// Fonts realised at a pixel size: FreeType faces opened once per file, glyphs rendered
// monochrome once per size and kept while the cache's byte budget allows
// (NOX_FONT_CACHE_MIB, least recently used out).
#pragma once

#include <hb.h>

#include <cstdint>
#include <vector>

#include "platform/gdi/gdi.h"

namespace gdi::detail {

struct GlyphImage {
  int32_t left = 0;     // from the pen position to the first column
  int32_t top = 0;      // from the baseline up to the first row
  int32_t width = 0;
  int32_t rows = 0;
  int32_t pitch = 0;    // bytes per row, most significant bit leftmost, 1 = ink
  int32_t advance = 0;  // 26.6 pixels
  const uint8_t* bits = nullptr;  // rows of pitch bytes, see RealizedFont::GlyphAt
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
  // The face's glyph for a character, 0 (the missing-glyph box) when it has none.
  virtual uint32_t GlyphIndex(uint32_t codePoint) = 0;
  // A glyph's image. Bits() of it stays valid until the next Glyph or GlyphAt call on
  // any font, which may drop glyphs to keep the cache within its budget.
  virtual GlyphImage GlyphAt(uint32_t glyphIndex) = 0;
  GlyphImage Glyph(uint32_t codePoint) { return GlyphAt(GlyphIndex(codePoint)); }
  virtual const uint8_t* Bits(const GlyphImage& glyph) const = 0;
  // The HarfBuzz font of the face at its own units per em (nullptr when HarfBuzz cannot
  // read the face); FontUnitsTo26Dot6 scales its positions to this font's pixels.
  virtual hb_font_t* Shaping() = 0;
  virtual int64_t FontUnitsTo26Dot6(int64_t units, bool vertical) const = 0;
  // A face holding codePoint at this font's em size, weight and slant; nullptr when no
  // installed face holds it.
  virtual RealizedFont* Fallback(uint32_t codePoint) = 0;

 private:
  static inline uint64_t lastSerial = 0;
};

// The font at a device height (> 0 cell height, < 0 character height, 0 default) and
// average character width (0: the face's own proportions). nullptr when no font can be
// had. The pointer, and those of its fallbacks, stay valid until TrimFontCache.
RealizedFont* RealizeFont(const LOGFONTW& font, int32_t deviceHeight, int32_t deviceWidth);

// Drops least recently used fonts until the cache is within its budget; called where a
// text call starts, when no realised font is in use.
void TrimFontCache();

// A logical font made and deleted: when the last one of a face, weight and slant goes,
// the fonts realised from it and their fallbacks go too, all but the small ones.
void RetainLogicalFont(const LOGFONTW& font);
void ReleaseLogicalFont(const LOGFONTW& font);

// Bytes the cache holds now, for the memory figures of the benchmarks.
size_t FontCacheBytes();

}  // namespace gdi::detail
