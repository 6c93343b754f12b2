#include "platform/gdi/text_shaper.h"

#include <hb.h>

#include <algorithm>

#include "platform/gdi/bidi_runs.h"

namespace gdi::detail {
namespace {

// Characters that look the same shaped or not, in faces that have them: Latin,
// Windows-1252's punctuation, currency and letter-like signs. Bidi controls and
// zero-width joiners are not among them.
bool Plain(uint32_t c) {
  if (c < 0x0300) return true;
  if (c >= 0x2010 && c <= 0x2027) return true;
  if (c >= 0x2030 && c <= 0x205E) return true;
  if (c >= 0x20A0 && c <= 0x20CF) return true;
  return c >= 0x2100 && c <= 0x214F;
}

// Glyph by glyph in logical order: the font's advances, or the caller's. False, with
// nothing placed, when the font lacks a character and missing glyphs are not accepted.
bool PlaceOneByOne(RealizedFont& font, const uint32_t* text, size_t count, const int32_t* dx, bool acceptMissing,
                   ShapedLine& out) {
  int64_t x = 0;
  const size_t first = out.glyphs.size();
  out.glyphs.resize(first + count);  // sized once: this is the path most text takes
  PlacedGlyph* placed = out.glyphs.data() + first;
  for (size_t i = 0; i < count; ++i) {
    const uint32_t glyph = font.GlyphIndex(text[i]);
    if (glyph == 0 && text[i] >= 0x20 && !acceptMissing) {
      out.glyphs.resize(first);
      return false;
    }
    placed[i] = PlacedGlyph{&font, glyph, x, 0};
    x += dx ? int64_t(dx[i]) * 64 : font.GlyphAt(glyph).advance;
  }
  out.advance = x;
  return true;
}

bool AllPlain(const uint32_t* text, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (!Plain(text[i])) return false;
  }
  return true;
}

hb_unicode_funcs_t* Unicode() { return hb_unicode_funcs_get_default(); }

bool Attaches(uint32_t c) {
  switch (hb_unicode_general_category(Unicode(), c)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_FORMAT: return true;
    default: return false;
  }
}

bool Neutral(hb_script_t s) { return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN; }

// The face of each character: the font's when it has one, else the fallback's; marks
// and joiners stay with their base, and neutral characters (spaces, digits,
// punctuation) with the face before them when it has them.
void ChooseFaces(RealizedFont& font, const uint32_t* text, size_t count, std::vector<RealizedFont*>& faces) {
  faces.assign(count, &font);
  for (size_t i = 0; i < count; ++i) {
    const uint32_t c = text[i];
    RealizedFont* previous = i > 0 ? faces[i - 1] : nullptr;
    if (previous && Attaches(c)) faces[i] = previous;
    else if (previous && previous != &font && Neutral(hb_unicode_script(Unicode(), c)) && previous->GlyphIndex(c))
      faces[i] = previous;
    else if (font.GlyphIndex(c) != 0 || c < 0x20) faces[i] = &font;
    else if (RealizedFont* fallback = font.Fallback(c)) faces[i] = fallback;
  }
}

// Scripts, neutral characters taking the script around them.
void ChooseScripts(const uint32_t* text, size_t count, std::vector<hb_script_t>& scripts) {
  scripts.assign(count, HB_SCRIPT_COMMON);
  hb_script_t current = HB_SCRIPT_COMMON;
  for (size_t i = 0; i < count; ++i) {
    const hb_script_t s = hb_unicode_script(Unicode(), text[i]);
    if (!Neutral(s)) current = s;
    scripts[i] = current;
  }
  for (size_t i = count; i-- > 0;) {  // leading neutrals take the first script
    if (scripts[i] == HB_SCRIPT_COMMON && i + 1 < count) scripts[i] = scripts[i + 1];
  }
}

struct ShapingRun {
  size_t start, end;
  bool rightToLeft;
  hb_script_t script;
  RealizedFont* font;
};

// Appends the run's glyphs at the pen; returns the pen after it.
int64_t ShapeRun(const uint32_t* text, size_t count, const ShapingRun& run, int64_t pen, ShapedLine& out) {
  static hb_buffer_t* buffer = hb_buffer_create();
  hb_font_t* shaping = run.font->Shaping();
  if (!shaping) {  // a face HarfBuzz cannot read: its glyphs one by one
    ShapedLine plain;
    PlaceOneByOne(*run.font, text + run.start, run.end - run.start, nullptr, true, plain);
    for (PlacedGlyph g : plain.glyphs) out.glyphs.push_back(PlacedGlyph{g.font, g.glyph, pen + g.x, 0});
    return pen + plain.advance;
  }
  hb_buffer_clear_contents(buffer);
  hb_buffer_add_utf32(buffer, text, int(count), unsigned(run.start), int(run.end - run.start));
  hb_buffer_set_direction(buffer, run.rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  hb_buffer_set_script(buffer, run.script);
  hb_shape(shaping, buffer, nullptr, 0);
  unsigned length = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &length);
  const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer, &length);
  int64_t x = 0, y = 0;  // font units from the run's start
  for (unsigned i = 0; i < length; ++i) {
    const int64_t gx = run.font->FontUnitsTo26Dot6(x + position[i].x_offset, false);
    const int64_t gy = run.font->FontUnitsTo26Dot6(y + position[i].y_offset, true);
    out.glyphs.push_back(PlacedGlyph{run.font, info[i].codepoint, pen + gx, -gy});
    x += position[i].x_advance;
    y += position[i].y_advance;
  }
  return pen + run.font->FontUnitsTo26Dot6(x, false);
}

void Shape(RealizedFont& font, const uint32_t* text, size_t count, ShapedLine& out) {
  static std::vector<LevelRun> levels;
  static std::vector<RealizedFont*> faces;
  static std::vector<hb_script_t> scripts;
  VisualRuns(text, count, levels);
  ChooseFaces(font, text, count, faces);
  ChooseScripts(text, count, scripts);
  int64_t pen = 0;
  for (const LevelRun& level : levels) {
    // One level run splits further where the face or the script changes; right to left,
    // its pieces are shown last first.
    std::vector<ShapingRun> pieces;
    for (size_t i = level.start; i < level.end;) {
      size_t j = i + 1;
      while (j < level.end && faces[j] == faces[i] && scripts[j] == scripts[i]) ++j;
      pieces.push_back(ShapingRun{i, j, (level.level & 1) != 0, scripts[i], faces[i]});
      i = j;
    }
    if (level.level & 1) std::reverse(pieces.begin(), pieces.end());
    for (const ShapingRun& piece : pieces) {
      pen = ShapeRun(text, count, piece, pen, out);
      out.ascent = std::max(out.ascent, piece.font->Metrics().ascent);
      out.descent = std::max(out.descent, piece.font->Metrics().descent);
    }
  }
  out.advance = pen;
}

}  // namespace

void ShapeLine(RealizedFont& font, const uint32_t* text, size_t count, const int32_t* dx, ShapedLine& out) {
  out.glyphs.clear();
  out.advance = 0;
  out.ascent = font.Metrics().ascent;
  out.descent = font.Metrics().descent;
  // The caller's advances place the font's own glyphs in logical order, as they always have.
  if ((dx || AllPlain(text, count)) && PlaceOneByOne(font, text, count, dx, dx != nullptr, out)) return;
  Shape(font, text, count, out);
}

}  // namespace gdi::detail
