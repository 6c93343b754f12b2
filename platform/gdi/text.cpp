// Logical fonts, text measurement and text output.
//
// A line of text is laid out along its own axis, rendered into a one-bit mask (1 = ink),
// turned by the font's escapement in quarter turns and painted with the text colour;
// the background box goes down first in opaque mode.
#include <algorithm>
#include <vector>

#include "platform/gdi/font_cache.h"
#include "platform/gdi/font_resolver.h"
#include "platform/gdi/mapping.h"
#include "platform/gdi/metafile_recorder.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/text_shaper.h"

namespace gdi {
namespace detail {
namespace {

constexpr int32_t kMaxTextLength = 1 << 20;
constexpr int64_t kMaxMaskPixels = int64_t(1) << 31;  // 256 MiB of one-bit line image
const RECT kNoClip{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};

// UTF-16 to code points; unpaired surrogates become U+FFFD.
void Decode(const char16_t* text, size_t length, std::vector<uint32_t>& out) {
  out.clear();
  for (size_t i = 0; i < length; ++i) {
    uint32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (uint32_t(text[i + 1]) - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    out.push_back(c);
  }
}

// A metafile DC measures in its logical units as if they were pixels.
bool Identity(const DcObject& dc) { return dc.kind == DcKind::Metafile; }

int32_t EscapementQuarters(const LOGFONTW& f) {
  const int32_t e = ((f.lfEscapement % 3600) + 3600) % 3600;
  return ((e + 450) / 900) % 4;
}

RealizedFont* FontFor(const DcObject& dc, LOGFONTW* logical) {
  LOGFONTW f = EffectiveFont(dc.state);
  // Clamped first so that magnitudes can be taken; far beyond any font we realise anyway.
  int32_t height = std::clamp(f.lfHeight, -(1 << 30), 1 << 30);
  int32_t width = std::clamp(f.lfWidth, -(1 << 30), 1 << 30);
  width = width < 0 ? -width : width;
  if (!Identity(dc)) {
    const int32_t magnitude = LengthToDeviceY(dc.state, height < 0 ? -height : height);
    height = height < 0 ? -std::max(1, magnitude) : (height > 0 ? std::max(1, magnitude) : 0);
    width = width ? std::max(1, LengthToDeviceX(dc.state, width)) : 0;
    // lfHeight 0 asks for the default size at the device's resolution.
    if (height == 0) height = std::max(1, 16 * dc.dpiY / 96);
  }
  if (logical) *logical = f;
  return RealizeFont(f, height, width);
}

// The line's glyphs and its advance in device pixels. dx (device pixels, may be null)
// replaces the font's advances.
int32_t LayOut(RealizedFont& font, const uint32_t* text, size_t count, const int32_t* dx, ShapedLine& line) {
  ShapeLine(font, text, count, dx, line);
  return int32_t(std::clamp<int64_t>((line.advance + 32) >> 6, -(1 << 30), 1 << 30));
}

struct LineMask {
  BitmapObject mask;  // one-bit, 1 = ink
  int32_t inkLeft = 0;  // u coordinate of the mask's first column
};

// False when the line's image would be unreasonably large.
bool RenderLine(RealizedFont& font, const LOGFONTW& logical, const ShapedLine& line, int32_t extent, LineMask* out) {
  const FontMetrics& m = font.Metrics();
  int32_t left = 0, right = std::max(extent, 1);
  for (const PlacedGlyph& placed : line.glyphs) {
    const GlyphImage g = placed.font->GlyphAt(placed.glyph);
    if (g.width == 0) continue;
    const int32_t x = int32_t(placed.x >> 6) + g.left;
    left = std::min(left, x);
    right = std::max(right, x + g.width);
  }
  const int32_t height = std::max(line.Height(), 1);
  if ((int64_t(right) - left) * height > kMaxMaskPixels) return false;
  out->inkLeft = left;
  BitmapObject& mask = out->mask;
  InitBitmapObject(&mask, right - left, height, 1);
  std::fill(mask.bits.begin(), mask.bits.end(), uint8_t(0));
  for (const PlacedGlyph& placed : line.glyphs) {
    const GlyphImage g = placed.font->GlyphAt(placed.glyph);
    if (g.width == 0) continue;
    const int32_t x0 = int32_t(placed.x >> 6) + g.left - left;
    const int32_t y0 = line.ascent - g.top + int32_t(placed.y >> 6);
    const uint8_t* bits = placed.font->Bits(g);
    for (int32_t r = 0; r < g.rows; ++r) {
      const int32_t y = y0 + r;
      if (y < 0 || y >= mask.height) continue;
      uint8_t* row = mask.Row(y);
      const uint8_t* src = bits + size_t(r) * size_t(g.pitch);
      // Glyph rows OR into the mask a byte at a time, shifted to the glyph's bit offset.
      const int32_t shift = x0 & 7;
      const int32_t byte0 = x0 >> 3;
      for (int32_t b = 0; b < g.pitch; ++b) {
        const uint8_t v = src[b];
        if (!v) continue;
        const int32_t k = byte0 + b;
        if (k >= 0 && k < mask.stride) row[k] |= uint8_t(v >> shift);
        if (shift && k + 1 >= 0 && k + 1 < mask.stride) row[k + 1] |= uint8_t(v << (8 - shift));
      }
    }
  }
  auto stroke = [&](int32_t top, int32_t thickness) {
    top = std::clamp(top, 0, std::max(0, mask.height - thickness));
    const RECT all{0, 0, mask.width, mask.height};
    for (int32_t y = top; y < top + thickness && y < mask.height; ++y) FillSpan(mask, y, -left, extent - left, 1, all);
  };
  if (logical.lfUnderline) stroke(line.ascent + m.underlinePosition, m.underlineThickness);
  if (logical.lfStrikeOut) stroke(line.ascent - m.strikeoutPosition, m.strikeoutThickness);
  return true;
}

// Device rectangle of the box [u, u + w) x [v, v + h) of the text's own frame (u along
// the text, v down its glyphs) after q quarter turns about the reference point.
RECT TurnedBox(int32_t q, POINT ref, int32_t u, int32_t v, int32_t w, int32_t h) {
  switch (q) {
    case 1: return RECT{ref.x + v, ref.y - u - w, ref.x + v + h, ref.y - u};
    case 2: return RECT{ref.x - u - w, ref.y - v - h, ref.x - u, ref.y - v};
    case 3: return RECT{ref.x - v - h, ref.y + u, ref.x - v, ref.y + u + w};
    default: return RECT{ref.x + u, ref.y + v, ref.x + u + w, ref.y + v + h};
  }
}

struct LineRequest {
  const uint32_t* text = nullptr;
  size_t count = 0;
  const int32_t* dx = nullptr;  // device advances or null
  POINT ref;                    // device reference point
  UINT align = TA_LEFT | TA_TOP;
  int32_t quarterTurns = 0;
  RECT clip = kNoClip;
};

// Rendered lines, kept so that drawing the same text in the same font again (the digits
// of one bar code after another) reuses the image instead of composing its glyphs.
struct RenderedLine {
  uint64_t font = 0;  // RealizedFont::serial; 0 for an empty slot
  bool underline = false, strikeOut = false;
  std::vector<uint32_t> text;
  std::vector<int32_t> advances;  // the caller's device advances, empty for the font's own
  int32_t extent = 0;
  int32_t ascent = 0, height = 0;  // of the line's box
  bool drawable = false;  // false when the image would have been unreasonably large
  LineMask image;

  bool Matches(const RealizedFont& f, const LOGFONTW& logical, const LineRequest& line) const {
    return font == f.serial && underline == (logical.lfUnderline != 0) && strikeOut == (logical.lfStrikeOut != 0) &&
           Same(text, line.text, line.count) && Same(advances, line.dx, line.dx ? line.count : 0);
  }
  // Empty lists may come as null pointers, which the standard algorithms must not see.
  template <class T>
  static bool Same(const std::vector<T>& kept, const T* values, size_t count) {
    return kept.size() == count && (count == 0 || std::equal(kept.begin(), kept.end(), values));
  }
  template <class T>
  static void Keep(std::vector<T>& kept, const T* values, size_t count) {
    kept.clear();
    if (count > 0) kept.assign(values, values + count);
  }
};

constexpr size_t kRenderedLines = 16;
constexpr size_t kLargestKeptImage = size_t(1) << 18;  // bytes; larger images are not kept

// The line's image, from the cache or rendered into the oldest slot.
RenderedLine& LineImage(RealizedFont& font, const LOGFONTW& logical, const LineRequest& line) {
  static RenderedLine cache[kRenderedLines];
  static size_t next = 0;
  static ShapedLine shaped;  // reused between calls
  for (RenderedLine& cached : cache) {
    if (cached.Matches(font, logical, line)) return cached;
  }
  RenderedLine& slot = cache[next];
  next = (next + 1) % kRenderedLines;
  slot.font = font.serial;
  slot.underline = logical.lfUnderline != 0;
  slot.strikeOut = logical.lfStrikeOut != 0;
  RenderedLine::Keep(slot.text, line.text, line.count);
  RenderedLine::Keep(slot.advances, line.dx, line.dx ? line.count : 0);
  slot.extent = LayOut(font, line.text, line.count, line.dx, shaped);
  slot.ascent = shaped.ascent;
  slot.height = shaped.Height();
  slot.drawable = RenderLine(font, logical, shaped, slot.extent, &slot.image);
  return slot;
}

// Frees a slot whose image is too large to keep.
void ReleaseIfLarge(RenderedLine& line) {
  if (line.image.mask.bits.size() <= kLargestKeptImage) return;
  line.font = 0;
  std::vector<uint8_t>().swap(line.image.mask.bits);
}

// Draws one line; returns its advance in device pixels.
int32_t DrawLine(DcObject& dc, BitmapObject& surface, RealizedFont& font, const LOGFONTW& logical,
                 const LineRequest& line) {
  static LineMask turned;  // reused between calls
  RenderedLine& rendered = LineImage(font, logical, line);
  const int32_t extent = rendered.extent;
  int32_t u0 = 0, v0 = 0;
  if ((line.align & TA_CENTER) == TA_CENTER) u0 = -extent / 2;
  else if (line.align & TA_RIGHT) u0 = -extent;
  if ((line.align & TA_BASELINE) == TA_BASELINE) v0 = -rendered.ascent;
  else if (line.align & TA_BOTTOM) v0 = -rendered.height;
  const int32_t q = line.quarterTurns;
  RECT clip = line.clip;
  if (!IntersectRects(&clip, dc.state.clip)) return extent;
  if (dc.state.bkMode == OPAQUE) {
    RECT box = TurnedBox(q, line.ref, u0, v0, extent, rendered.height);
    if (IntersectRects(&box, clip)) FillDeviceRect(surface, box, dc.state.bkColor, 0xF0);
  }
  if (!rendered.drawable) return extent;
  const LineMask& lineMask = rendered.image;
  const BitmapObject* mask = &lineMask.mask;
  if (q != 0) {
    const bool swap = q != 2;
    InitBitmapObject(&turned.mask, swap ? mask->height : mask->width, swap ? mask->width : mask->height, 1);
    TurnInto(*mask, turned.mask, q);
    mask = &turned.mask;
  }
  RECT at = TurnedBox(q, line.ref, u0 + lineMask.inkLeft, v0, lineMask.mask.width, lineMask.mask.height);
  PaintMask(surface, at.left, at.top, *mask, dc.state.textColor, clip);
  ReleaseIfLarge(rendered);
  return extent;
}

// Splits text into lines at CR LF, LF or CR.
void SplitLines(const std::vector<uint32_t>& text, bool singleLine, std::vector<std::pair<size_t, size_t>>& lines) {
  lines.clear();
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (singleLine || (text[i] != '\r' && text[i] != '\n')) continue;
    lines.emplace_back(start, i);
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size() || lines.empty()) lines.emplace_back(start, text.size());
}

// "&x" shows x (the prefix would underline it), "&&" shows one ampersand.
void RemovePrefixes(std::vector<uint32_t>& text) {
  size_t out = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    else if (text[i] == '&') continue;
    text[out++] = text[i];
  }
  text.resize(out);
}

}  // namespace
}  // namespace detail

using namespace detail;

HFONT CreateFontIndirectW(const LOGFONTW* font) {
  if (!font) return 0;
  auto object = std::make_unique<FontObject>();
  object->font = *font;
  object->font.lfFaceName[31] = u'\0';
  ResolvedFace face;
  if (!ResolveFace(object->font, &face)) return 0;
  const LOGFONTW made = object->font;
  const HFONT handle = HandleTable::Instance().Add(ObjectKind::Font, std::move(object));
  if (handle) RetainLogicalFont(made);
  return handle;
}

BOOL GetTextMetricsW(HDC hdc, TEXTMETRICW* metrics) {
  DcObject* dc = FindDc(hdc);
  if (!dc || !metrics) return 0;
  TrimFontCache();
  LOGFONTW logical;
  RealizedFont* font = FontFor(*dc, &logical);
  if (!font) return 0;
  const FontMetrics& m = font->Metrics();
  auto x = [&](int32_t v) { return Identity(*dc) ? v : LengthToLogicalX(dc->state, v); };
  auto y = [&](int32_t v) { return Identity(*dc) ? v : LengthToLogicalY(dc->state, v); };
  metrics->tmHeight = y(m.height);
  metrics->tmAscent = y(m.ascent);
  metrics->tmDescent = y(m.descent);
  metrics->tmInternalLeading = y(m.internalLeading);
  metrics->tmExternalLeading = y(m.externalLeading);
  metrics->tmAveCharWidth = x(m.aveCharWidth);
  metrics->tmMaxCharWidth = x(m.maxCharWidth);
  metrics->tmWeight = logical.lfWeight == 0 ? FW_NORMAL : logical.lfWeight;
  metrics->tmItalic = logical.lfItalic ? 1 : 0;
  metrics->tmUnderlined = logical.lfUnderline ? 1 : 0;
  metrics->tmStruckOut = logical.lfStrikeOut ? 1 : 0;
  return 1;
}

BOOL GetTextExtentPoint32W(HDC hdc, const char16_t* text, int32_t length, SIZE* size) {
  DcObject* dc = FindDc(hdc);
  if (!dc || !size || length < 0 || length > kMaxTextLength || (!text && length > 0)) return 0;
  TrimFontCache();
  RealizedFont* font = FontFor(*dc, nullptr);
  if (!font) return 0;
  static std::vector<uint32_t> codes;
  static ShapedLine shaped;
  Decode(text, size_t(length), codes);
  const int32_t width = LayOut(*font, codes.data(), codes.size(), nullptr, shaped);
  const int32_t height = shaped.Height();
  size->cx = Identity(*dc) ? width : LengthToLogicalX(dc->state, width);
  size->cy = Identity(*dc) ? height : LengthToLogicalY(dc->state, height);
  return 1;
}

BOOL ExtTextOutW(HDC hdc, int32_t x, int32_t y, UINT options, const RECT* rect, const char16_t* text, UINT length,
                 const int32_t* dx) {
  DcObject* dc = FindDc(hdc);
  if (!dc || length > UINT(kMaxTextLength) || (!text && length > 0)) return 0;
  if (IsRecording(dc)) {
    MetafileData& m = *dc->recording;
    RECT r = rect ? *rect : RECT{};
    const uint32_t first = uint32_t(m.text.size());
    Record(dc, MetaOp::ExtTextOut, {x, y, int32_t(options), r.left, r.top, r.right, r.bottom, dx ? 1 : 0}, first, length);
    m.text.insert(m.text.end(), text, text + length);
    if (dx) {
      m.spacing.resize(first);
      m.spacing.insert(m.spacing.end(), dx, dx + length);
    }
    return 1;
  }
  BitmapObject* surface = Surface(dc);
  if (!surface) return 0;
  TrimFontCache();
  LOGFONTW logical;
  RealizedFont* font = FontFor(*dc, &logical);
  if (!font) return 0;
  RECT deviceRect = kNoClip;
  if (rect) deviceRect = MapRect(dc->state, rect->left, rect->top, rect->right, rect->bottom);
  if (rect && (options & ETO_OPAQUE)) {
    RECT opaque = deviceRect;
    if (IntersectRects(&opaque, dc->state.clip)) FillDeviceRect(*surface, opaque, dc->state.bkColor, 0xF0);
  }
  static std::vector<uint32_t> codes;
  Decode(text, length, codes);
  // Caller's advances, per UTF-16 unit, as device pixels from the running logical sum.
  static std::vector<int32_t> advances;  // reused between calls
  advances.clear();
  if (dx) {
    int64_t sum = 0;
    int32_t previous = 0;
    size_t unit = 0;
    for (size_t i = 0; i < codes.size(); ++i) {
      sum += dx[unit];
      unit += codes[i] >= 0x10000 ? 2 : 1;
      const int32_t device = LengthToDeviceX(dc->state, int32_t(std::clamp<int64_t>(sum, INT32_MIN / 4, INT32_MAX / 4)));
      advances.push_back(device - previous);
      previous = device;
    }
  }
  LineRequest line;
  line.text = codes.data();
  line.count = codes.size();
  line.dx = dx ? advances.data() : nullptr;
  line.ref = MapPoint(dc->state, POINT{x, y});
  line.align = dc->state.textAlign;
  line.quarterTurns = EscapementQuarters(logical);
  if (rect && (options & ETO_CLIPPED)) line.clip = deviceRect;
  DrawLine(*dc, *surface, *font, logical, line);
  return 1;
}

BOOL TextOutW(HDC hdc, int32_t x, int32_t y, const char16_t* text, int32_t length) {
  if (length < 0) return 0;
  return ExtTextOutW(hdc, x, y, 0, nullptr, text, UINT(length), nullptr);
}

int32_t DrawTextW(HDC hdc, const char16_t* text, int32_t length, RECT* rect, UINT format) {
  DcObject* dc = FindDc(hdc);
  if (!dc || !rect || (!text && length != 0)) return 0;
  if (length < 0) {  // zero-terminated
    length = 0;
    while (length < kMaxTextLength && text[length]) ++length;
  }
  if (length > kMaxTextLength) return 0;
  if (IsRecording(dc) && !(format & DT_CALCRECT)) {
    MetafileData& m = *dc->recording;
    Record(dc, MetaOp::DrawText, {rect->left, rect->top, rect->right, rect->bottom, int32_t(format)},
           uint32_t(m.text.size()), uint32_t(length));
    m.text.insert(m.text.end(), text, text + length);
    return 1;
  }
  TrimFontCache();
  LOGFONTW logical;
  RealizedFont* font = FontFor(*dc, &logical);
  if (!font) return 0;
  static std::vector<uint32_t> codes;
  static std::vector<std::pair<size_t, size_t>> lines;
  static ShapedLine shaped;
  Decode(text, size_t(length), codes);
  if (!(format & DT_NOPREFIX)) RemovePrefixes(codes);
  SplitLines(codes, (format & DT_SINGLELINE) != 0, lines);
  // Each line's width and height, in device pixels, from its shaped runs.
  static std::vector<std::pair<int32_t, int32_t>> sizes;
  sizes.clear();
  int64_t allLines = 0;
  for (const auto& [first, last] : lines) {
    const int32_t width = LayOut(*font, codes.data() + first, last - first, nullptr, shaped);
    sizes.emplace_back(width, shaped.Height());
    allLines += shaped.Height();
  }
  const bool identity = Identity(*dc);
  auto toLogicalX = [&](int32_t v) { return identity ? v : LengthToLogicalX(dc->state, v); };
  auto toLogicalY = [&](int32_t v) { return identity ? v : LengthToLogicalY(dc->state, v); };
  const int32_t totalHeight = toLogicalY(int32_t(std::min<int64_t>(allLines, INT32_MAX / 4)));
  if (format & DT_CALCRECT) {
    int32_t widest = 0;
    for (const auto& [width, height] : sizes) widest = std::max(widest, width);
    rect->right = rect->left + toLogicalX(widest);
    rect->bottom = rect->top + totalHeight;
    return totalHeight;
  }
  BitmapObject* surface = Surface(dc);
  if (!surface) return 0;
  const RECT box = MapRect(dc->state, rect->left, rect->top, rect->right, rect->bottom);
  LineRequest line;
  line.align = TA_LEFT | TA_TOP;
  line.clip = (format & DT_NOCLIP) ? kNoClip : box;
  int64_t top = box.top;
  for (size_t i = 0; i < lines.size(); ++i) {
    const auto [first, last] = lines[i];
    line.text = codes.data() + first;
    line.count = last - first;
    const auto [width, height] = sizes[i];
    int32_t x = box.left;
    if (format & DT_CENTER) x = box.left + (box.right - box.left - width) / 2;
    else if (format & DT_RIGHT) x = box.right - width;
    line.ref = POINT{x, int32_t(std::clamp<int64_t>(top, INT32_MIN, INT32_MAX))};
    DrawLine(*dc, *surface, *font, logical, line);
    top += height;
  }
  return totalHeight;
}

}  // namespace gdi
