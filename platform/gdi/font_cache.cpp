#include "platform/gdi/font_cache.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include FT_SIZES_H
#include <hb-ft.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>

#include "platform/gdi/font_resolver.h"

namespace gdi::detail {
namespace {

constexpr int32_t kMaxPixelHeight = 5000;
constexpr size_t kMaxRealizedFonts = 256;
constexpr size_t kDefaultBudgetMiB = 32;
constexpr size_t kBytesPerGlyphEntry = 96;  // the map node and its bookkeeping
constexpr size_t kBytesPerFont = 8192;      // FreeType size, HarfBuzz font, metrics
constexpr size_t kSmallFontBytes = size_t(256) << 10;  // kept when the last font of its style goes

int32_t Round(double v) { return int32_t(std::lround(v)); }

// NOX_FONT_CACHE_MIB: whole mebibytes from 1 to 4096; anything else is the default.
size_t BudgetBytes() {
  static const size_t budget = [] {
    const char* text = std::getenv("NOX_FONT_CACHE_MIB");
    char* end = nullptr;
    const long mib = text ? std::strtol(text, &end, 10) : 0;
    const bool valid = text && end != text && *end == '\0' && mib >= 1 && mib <= 4096;
    return (valid ? size_t(mib) : kDefaultBudgetMiB) << 20;
  }();
  return budget;
}

// A realised font is found by the logical font's face, weight, slant and device size;
// a fallback by the face it stands in for, its own face file and index, weight, slant
// and 26.6 em sizes, so that it goes with the fonts it stands in for. The kind keeps
// the two apart.
enum class KeyKind { Logical, Fallback };
using RealizedKey = std::tuple<KeyKind, std::string, std::string, int32_t, bool, bool, int64_t, int64_t>;

class FreeTypeFont;

struct CachedFont {
  std::unique_ptr<FreeTypeFont> font;
  uint64_t lastUse = 0;
};

// The library, its faces and the fonts realised from them, torn down in that dependency
// order at exit.
class FreeType {
 public:
  static FreeType& Instance() {
    static FreeType instance;
    return instance;
  }
  FT_Face Face(const std::string& file, int32_t index) {
    if (!library_) return nullptr;
    auto key = std::make_pair(file, index);
    auto it = faces_.find(key);
    if (it != faces_.end()) return it->second;
    FT_Face face = nullptr;
    if (FT_New_Face(library_, file.c_str(), index, &face) != 0 || !FT_IS_SCALABLE(face)) {
      if (face) FT_Done_Face(face);
      face = nullptr;
    }
    faces_[key] = face;  // failures are remembered too
    return face;
  }
  // HarfBuzz's view of a face, made once per face.
  hb_face_t* ShapingFace(FT_Face face) {
    auto it = shapingFaces_.find(face);
    if (it != shapingFaces_.end()) return it->second;
    hb_face_t* made = hb_ft_face_create_referenced(face);
    shapingFaces_[face] = made;
    return made;
  }
  // Every realised font first, then the faces they were made from.
  void ReleaseAll();

 private:
  FreeType() {
    if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
  }
  ~FreeType() {
    ReleaseAll();
    if (library_) FT_Done_FreeType(library_);
  }
  void ReleaseFaces() {
    for (auto& [face, shaping] : shapingFaces_) hb_face_destroy(shaping);
    shapingFaces_.clear();
    for (auto& [key, face] : faces_) {
      if (face) FT_Done_Face(face);
    }
    faces_.clear();
  }

 public:
  std::map<RealizedKey, CachedFont> realized;
  uint64_t clock = 0;       // advances with every use of a realised font
  size_t glyphBytes = 0;    // glyph images held by all realised fonts

 private:
  FT_Library library_ = nullptr;
  std::map<std::pair<std::string, int32_t>, FT_Face> faces_;
  std::map<FT_Face, hb_face_t*> shapingFaces_;
};

// What a font was realised from, so that its fallbacks can be realised alike.
struct FontOrigin {
  LOGFONTW logical;
  double ppem = 0, xppem = 0;  // pixels per em
  int32_t unitsPerEm = 0;
};

RealizedFont* RealizeFallback(const FontOrigin& origin, uint32_t codePoint);

class FreeTypeFont : public RealizedFont {
 public:
  FreeTypeFont(FT_Face face, FT_Size size, const ResolvedFace& resolved, const FontMetrics& metrics,
               const FontOrigin& origin)
      : face_(face), size_(size), bold_(resolved.synthesizeBold), italic_(resolved.synthesizeItalic),
        metrics_(metrics), origin_(origin) {}
  ~FreeTypeFont() override {
    DropGlyphs();
    if (shaping_) hb_font_destroy(shaping_);
    FT_Done_Size(size_);
  }

  const FontMetrics& Metrics() const override { return metrics_; }
  const uint8_t* Bits(const GlyphImage& glyph) const override { return glyph.bits; }

  uint32_t GlyphIndex(uint32_t codePoint) override {
    if (codePoint < kDirectIndices) {  // Latin text looks up its glyphs here
      if (direct_[codePoint] == kUnknown) direct_[codePoint] = FT_Get_Char_Index(face_, codePoint);
      return direct_[codePoint];
    }
    auto it = indices_.find(codePoint);
    if (it != indices_.end()) return it->second;
    if (indices_.size() >= 4096) indices_.clear();  // distinct characters are unbounded
    return indices_.emplace(codePoint, FT_Get_Char_Index(face_, codePoint)).first->second;
  }

  GlyphImage GlyphAt(uint32_t index) override {
    if (index < directGlyphs_.size() && directGlyphs_[index]) return directGlyphs_[index]->image;
    auto it = glyphs_.find(index);
    if (it == glyphs_.end()) {
      Entry entry;
      entry.image = Render(index, entry.bits);
      KeepWithinBudget(Footprint(entry));
      FreeType::Instance().glyphBytes += Footprint(entry);
      glyphBytesHere_ += Footprint(entry);
      it = glyphs_.emplace(index, std::move(entry)).first;
      it->second.image.bits = it->second.bits.data();  // map nodes stay put until dropped
    }
    if (index < kDirectGlyphs) {  // the low glyph indices, Latin's, are found without hashing
      if (directGlyphs_.empty()) directGlyphs_.assign(kDirectGlyphs, nullptr);
      directGlyphs_[index] = &it->second;
    }
    return it->second.image;
  }

  hb_font_t* Shaping() override {
    if (shaping_) return shaping_;
    hb_face_t* face = FreeType::Instance().ShapingFace(face_);
    if (!face) return nullptr;
    shaping_ = hb_font_create(face);  // HarfBuzz's own OpenType functions, at units per em
    return shaping_;
  }

  int64_t FontUnitsTo26Dot6(int64_t units, bool vertical) const override {
    const double ppem = vertical ? origin_.ppem : origin_.xppem;
    return int64_t(std::llround(double(units) * ppem * 64.0 / origin_.unitsPerEm));
  }

  RealizedFont* Fallback(uint32_t codePoint) override { return RealizeFallback(origin_, codePoint); }

  size_t Bytes() const { return glyphBytesHere_ + indices_.size() * kBytesPerGlyphEntry + kBytesPerFont; }

  // Drops every glyph image of this font.
  void DropGlyphs() {
    FreeType::Instance().glyphBytes -= glyphBytesHere_;
    glyphBytesHere_ = 0;
    glyphs_.clear();
    directGlyphs_.clear();
  }

 private:
  struct Entry {
    GlyphImage image;
    std::vector<uint8_t> bits;
  };
  static size_t Footprint(const Entry& e) { return e.bits.capacity() + kBytesPerGlyphEntry; }

  // Glyphs of the least recently used fonts go first, this font's own last.
  void KeepWithinBudget(size_t adding);

  GlyphImage Render(uint32_t index, std::vector<uint8_t>& bits) {
    GlyphImage g;
    FT_Activate_Size(size_);
    if (FT_Load_Glyph(face_, index, FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP) != 0) return g;
    FT_GlyphSlot slot = face_->glyph;
    if (italic_) FT_GlyphSlot_Oblique(slot);
    if (bold_) FT_GlyphSlot_Embolden(slot);
    g.advance = int32_t(slot->advance.x);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return g;
    const FT_Bitmap& b = slot->bitmap;
    if (b.pixel_mode != FT_PIXEL_MODE_MONO || b.width == 0 || b.rows == 0) return g;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = int32_t(b.width);
    g.rows = int32_t(b.rows);
    g.pitch = int32_t((b.width + 7) / 8);
    bits.resize(size_t(g.pitch) * size_t(g.rows));
    for (int32_t y = 0; y < g.rows; ++y) {
      const unsigned char* row = b.buffer + std::ptrdiff_t(y) * b.pitch;
      std::copy(row, row + g.pitch, bits.begin() + std::ptrdiff_t(size_t(y) * size_t(g.pitch)));
    }
    return g;
  }

  static constexpr uint32_t kDirectIndices = 0x300;
  static constexpr uint32_t kDirectGlyphs = 2048;
  static constexpr uint32_t kUnknown = UINT32_MAX;

  FT_Face face_;
  FT_Size size_;
  bool bold_, italic_;
  std::vector<uint32_t> direct_ = std::vector<uint32_t>(kDirectIndices, kUnknown);
  FontMetrics metrics_;
  FontOrigin origin_;
  hb_font_t* shaping_ = nullptr;
  std::unordered_map<uint32_t, uint32_t> indices_;
  std::unordered_map<uint32_t, Entry> glyphs_;
  std::vector<const Entry*> directGlyphs_;  // empty, or kDirectGlyphs entries of glyphs_
  size_t glyphBytesHere_ = 0;
};

void FreeTypeFont::KeepWithinBudget(size_t adding) {
  FreeType& ft = FreeType::Instance();
  if (ft.glyphBytes + adding <= BudgetBytes()) return;
  std::vector<std::pair<uint64_t, FreeTypeFont*>> byAge;
  for (auto& [key, cached] : ft.realized) {
    if (cached.font.get() != this) byAge.emplace_back(cached.lastUse, cached.font.get());
  }
  std::sort(byAge.begin(), byAge.end());
  byAge.emplace_back(UINT64_MAX, this);
  for (auto& [age, font] : byAge) {
    if (ft.glyphBytes + adding <= BudgetBytes() / 2) break;
    font->DropGlyphs();
  }
}

void FreeType::ReleaseAll() {
  realized.clear();  // their sizes before the faces
  glyphBytes = 0;
  ReleaseFaces();
}

struct FaceMetrics {
  double upem, winAscent, winDescent, lineGap, avgWidth, strikeoutPosition, strikeoutSize;
};

FaceMetrics MetricsOf(FT_Face face) {
  FaceMetrics m{};
  m.upem = face->units_per_EM;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    m.winAscent = os2->usWinAscent;
    m.winDescent = os2->usWinDescent;
    m.avgWidth = os2->xAvgCharWidth;
    m.strikeoutPosition = os2->yStrikeoutPosition;
    m.strikeoutSize = os2->yStrikeoutSize;
  } else {
    m.winAscent = face->ascender;
    m.winDescent = -face->descender;
    m.avgWidth = face->max_advance_width / 2.0;
    m.strikeoutPosition = m.winAscent / 3;
    m.strikeoutSize = face->underline_thickness;
  }
  m.lineGap = std::max(0.0, double(face->height) - (face->ascender - face->descender));
  return m;
}

// A face's font at a device height (> 0 cell height, < 0 em height) and width (0: the
// face's own proportions, < 0 this em width).
std::unique_ptr<FreeTypeFont> Make(const LOGFONTW& font, const ResolvedFace& resolved, double deviceHeight,
                                   double deviceWidth) {
  FT_Face face = FreeType::Instance().Face(resolved.file, resolved.index);
  if (!face) return nullptr;
  const FaceMetrics fm = MetricsOf(face);
  const double cell = fm.winAscent + fm.winDescent;
  if (fm.upem <= 0 || cell <= 0) return nullptr;

  FontMetrics m;
  double ppem;
  if (deviceHeight > 0) {  // cell height
    ppem = deviceHeight * fm.upem / cell;
    m.height = int32_t(deviceHeight);
    m.ascent = Round(fm.winAscent * deviceHeight / cell);
    m.descent = m.height - m.ascent;
  } else {  // character (em) height
    ppem = -deviceHeight;
    m.ascent = Round(fm.winAscent * ppem / fm.upem);
    m.descent = Round(fm.winDescent * ppem / fm.upem);
    m.height = m.ascent + m.descent;
  }
  const double scale = ppem / fm.upem;
  m.internalLeading = std::max(0, m.height - Round(ppem));
  m.externalLeading = Round(fm.lineGap * scale);
  double xppem = ppem;
  if (deviceWidth > 0 && fm.avgWidth > 0) xppem = deviceWidth * fm.upem / fm.avgWidth;
  if (deviceWidth < 0) xppem = -deviceWidth;
  const double xscale = xppem / fm.upem;
  m.aveCharWidth = std::max(1, Round(fm.avgWidth * xscale));
  m.maxCharWidth = std::max(1, Round(face->max_advance_width * xscale));
  m.underlineThickness = std::max(1, Round(face->underline_thickness * scale));
  m.underlinePosition = std::max(1, Round(-face->underline_position * scale - m.underlineThickness / 2.0));
  m.strikeoutThickness = std::max(1, Round(fm.strikeoutSize * scale));
  m.strikeoutPosition = Round(fm.strikeoutPosition * scale + m.strikeoutThickness / 2.0);
  if (resolved.synthesizeBold) m.maxCharWidth += std::max(1, Round(ppem / 24));

  FT_Size size = nullptr;
  if (FT_New_Size(face, &size) != 0) return nullptr;
  FT_Activate_Size(size);
  if (FT_Set_Char_Size(face, FT_F26Dot6(std::max(1.0, xppem * 64)), FT_F26Dot6(std::max(1.0, ppem * 64)), 72, 72) != 0) {
    FT_Done_Size(size);
    return nullptr;
  }
  const FontOrigin origin{font, ppem, xppem, int32_t(fm.upem)};
  return std::make_unique<FreeTypeFont>(face, size, resolved, m, origin);
}

std::string FaceKey(const LOGFONTW& font) {
  return Utf8FromUtf16(font.lfFaceName, 32);
}

// The last font asked for, which text drawing asks for again and again.
struct LastRealized {
  char16_t face[32] = {};
  bool bold = false, italic = false;
  int32_t height = 0, width = 0;
  RealizedFont* font = nullptr;

  bool Matches(const LOGFONTW& f, bool b, bool i, int32_t h, int32_t w) const {
    return font && b == bold && i == italic && h == height && w == width &&
           std::equal(face, face + 32, f.lfFaceName);
  }
};
LastRealized last;

// The cached font of key, or the one make() gives, remembered; nullptr when none.
template <class MakeFont>
RealizedFont* Cached(const RealizedKey& key, MakeFont make) {
  FreeType& ft = FreeType::Instance();
  auto it = ft.realized.find(key);
  if (it == ft.realized.end()) {
    std::unique_ptr<FreeTypeFont> made = make();
    if (!made) return nullptr;
    it = ft.realized.emplace(key, CachedFont{std::move(made), 0}).first;
  }
  it->second.lastUse = ++ft.clock;
  return it->second.font.get();
}

RealizedFont* RealizeFallback(const FontOrigin& origin, uint32_t codePoint) {
  ResolvedFace resolved;
  if (!ResolveFallback(origin.logical, codePoint, &resolved)) return nullptr;
  const bool bold = origin.logical.lfWeight >= 600, italic = origin.logical.lfItalic != 0;
  const int64_t ppem64 = std::llround(origin.ppem * 64), xppem64 = std::llround(origin.xppem * 64);
  const RealizedKey key{KeyKind::Fallback, FaceKey(origin.logical), resolved.file, resolved.index,
                        bold, italic, ppem64, xppem64};
  return Cached(key, [&]() -> std::unique_ptr<FreeTypeFont> {
    // At the em size of the font it stands in for, so that the two share a baseline and size.
    return Make(origin.logical, resolved, -origin.ppem, -origin.xppem);
  });
}

std::map<std::tuple<std::string, bool, bool>, int32_t>& LiveLogicalFonts() {
  static std::map<std::tuple<std::string, bool, bool>, int32_t> live;
  return live;
}

void Evict(std::map<RealizedKey, CachedFont>::iterator it) {
  if (last.font == it->second.font.get()) last.font = nullptr;
  FreeType::Instance().realized.erase(it);
}

}  // namespace

RealizedFont* RealizeFont(const LOGFONTW& font, int32_t deviceHeight, int32_t deviceWidth) {
  if (deviceHeight == 0) deviceHeight = 16;  // the default cell height
  if (deviceHeight > kMaxPixelHeight || deviceHeight < -kMaxPixelHeight) return nullptr;
  if (deviceWidth < 0 || deviceWidth > kMaxPixelHeight) deviceWidth = 0;
  const bool bold = font.lfWeight >= 600, italic = font.lfItalic != 0;
  if (last.Matches(font, bold, italic, deviceHeight, deviceWidth)) return last.font;
  const RealizedKey key{KeyKind::Logical, FaceKey(font), std::string(), 0, bold, italic, deviceHeight, deviceWidth};
  RealizedFont* found = Cached(key, [&]() -> std::unique_ptr<FreeTypeFont> {
    ResolvedFace resolved;
    if (!ResolveFace(font, &resolved)) return nullptr;
    return Make(font, resolved, deviceHeight, deviceWidth);
  });
  if (!found) return nullptr;
  // Faces compare over all 32 units, so a name is remembered with what follows its end.
  std::copy(font.lfFaceName, font.lfFaceName + 32, last.face);
  last.bold = bold;
  last.italic = italic;
  last.height = deviceHeight;
  last.width = deviceWidth;
  last.font = found;
  return found;
}

void TrimFontCache() {
  FreeType& ft = FreeType::Instance();
  // Glyph images are most of the bytes and counted as they come: the full count only when
  // they and the fonts come near the budget.
  if (ft.realized.size() <= kMaxRealizedFonts && ft.glyphBytes + ft.realized.size() * kBytesPerFont < BudgetBytes() / 2)
    return;
  while (!ft.realized.empty() && (ft.realized.size() > kMaxRealizedFonts || FontCacheBytes() > BudgetBytes())) {
    auto oldest = std::min_element(ft.realized.begin(), ft.realized.end(), [](const auto& a, const auto& b) {
      return a.second.lastUse < b.second.lastUse;
    });
    Evict(oldest);
  }
}

void RetainLogicalFont(const LOGFONTW& font) {
  ++LiveLogicalFonts()[{FaceKey(font), font.lfWeight >= 600, font.lfItalic != 0}];
}

void ReleaseLogicalFont(const LOGFONTW& font) {
  auto& live = LiveLogicalFonts();
  const auto style = std::make_tuple(FaceKey(font), font.lfWeight >= 600, font.lfItalic != 0);
  auto found = live.find(style);
  if (found == live.end() || --found->second > 0) return;
  live.erase(found);
  // Small fonts stay for the next font of the style: bar code text makes and deletes its
  // font for every symbol.
  FreeType& ft = FreeType::Instance();
  bool released = false;
  for (auto it = ft.realized.begin(); it != ft.realized.end();) {
    const RealizedKey& key = it->first;
    const bool same = std::get<1>(key) == std::get<0>(style) && std::get<4>(key) == std::get<1>(style) &&
                      std::get<5>(key) == std::get<2>(style);
    const bool large = it->second.font->Bytes() > kSmallFontBytes;
    if (same && large) {
      Evict(it++);
      released = true;
    } else {
      ++it;
    }
  }
  if (released) malloc_trim(0);  // large glyph images go back to the system, not only to the heap
}

size_t FontCacheBytes() {
  size_t total = 0;
  for (const auto& [key, cached] : FreeType::Instance().realized) total += cached.font->Bytes();
  return total;
}

}  // namespace gdi::detail
