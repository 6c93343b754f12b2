#include "platform/gdi/font_cache.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include FT_SIZES_H

#include <algorithm>
#include <cmath>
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

int32_t Round(double v) { return int32_t(std::lround(v)); }

using RealizedKey = std::tuple<std::u16string, bool, bool, int32_t, int32_t>;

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

 private:
  FreeType() {
    if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
  }
  ~FreeType() {
    realized.clear();  // their sizes before the faces, which go with the library
    if (library_) FT_Done_FreeType(library_);
  }

 public:
  std::map<RealizedKey, std::unique_ptr<RealizedFont>> realized;

 private:
  FT_Library library_ = nullptr;
  std::map<std::pair<std::string, int32_t>, FT_Face> faces_;
};

class FreeTypeFont : public RealizedFont {
 public:
  FreeTypeFont(FT_Face face, FT_Size size, bool bold, bool italic, const FontMetrics& metrics)
      : face_(face), size_(size), bold_(bold), italic_(italic), metrics_(metrics) {}
  ~FreeTypeFont() override { FT_Done_Size(size_); }

  const FontMetrics& Metrics() const override { return metrics_; }
  const uint8_t* Bits(const GlyphImage& glyph) const override { return arena_.data() + glyph.offset; }

  const GlyphImage& Glyph(uint32_t codePoint) override {
    auto it = glyphs_.find(codePoint);
    if (it != glyphs_.end()) return it->second;
    return glyphs_.emplace(codePoint, Render(codePoint)).first->second;
  }

 private:
  GlyphImage Render(uint32_t codePoint) {
    GlyphImage g;
    FT_Activate_Size(size_);
    const FT_UInt index = FT_Get_Char_Index(face_, codePoint);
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
    g.offset = arena_.size();
    arena_.resize(arena_.size() + size_t(g.pitch) * size_t(g.rows));
    for (int32_t y = 0; y < g.rows; ++y) {
      const unsigned char* row = b.buffer + std::ptrdiff_t(y) * b.pitch;
      std::copy(row, row + g.pitch, arena_.begin() + std::ptrdiff_t(g.offset + size_t(y) * size_t(g.pitch)));
    }
    return g;
  }

  FT_Face face_;
  FT_Size size_;
  bool bold_, italic_;
  FontMetrics metrics_;
  std::unordered_map<uint32_t, GlyphImage> glyphs_;
  std::vector<uint8_t> arena_;
};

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

std::unique_ptr<RealizedFont> Make(const LOGFONTW& font, int32_t deviceHeight, int32_t deviceWidth) {
  ResolvedFace resolved;
  if (!ResolveFace(font, &resolved)) return nullptr;
  FT_Face face = FreeType::Instance().Face(resolved.file, resolved.index);
  if (!face) return nullptr;
  const FaceMetrics fm = MetricsOf(face);
  const double cell = fm.winAscent + fm.winDescent;
  if (fm.upem <= 0 || cell <= 0) return nullptr;

  FontMetrics m;
  double ppem;
  if (deviceHeight > 0) {  // cell height
    ppem = deviceHeight * fm.upem / cell;
    m.height = deviceHeight;
    m.ascent = Round(fm.winAscent * deviceHeight / cell);
    m.descent = deviceHeight - m.ascent;
  } else {  // character (em) height
    ppem = -double(deviceHeight);
    m.ascent = Round(fm.winAscent * ppem / fm.upem);
    m.descent = Round(fm.winDescent * ppem / fm.upem);
    m.height = m.ascent + m.descent;
  }
  const double scale = ppem / fm.upem;
  m.internalLeading = std::max(0, m.height - Round(ppem));
  m.externalLeading = Round(fm.lineGap * scale);
  double xppem = ppem;
  if (deviceWidth > 0 && fm.avgWidth > 0) xppem = deviceWidth * fm.upem / fm.avgWidth;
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
  return std::make_unique<FreeTypeFont>(face, size, resolved.synthesizeBold, resolved.synthesizeItalic, m);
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

}  // namespace

RealizedFont* RealizeFont(const LOGFONTW& font, int32_t deviceHeight, int32_t deviceWidth) {
  static LastRealized last;
  auto& cache = FreeType::Instance().realized;
  if (deviceHeight == 0) deviceHeight = 16;  // the default cell height
  if (deviceHeight > kMaxPixelHeight || deviceHeight < -kMaxPixelHeight) return nullptr;
  if (deviceWidth < 0 || deviceWidth > kMaxPixelHeight) deviceWidth = 0;
  const bool bold = font.lfWeight >= 600, italic = font.lfItalic != 0;
  if (last.Matches(font, bold, italic, deviceHeight, deviceWidth)) return last.font;
  std::u16string face(font.lfFaceName, std::find(font.lfFaceName, font.lfFaceName + 32, u'\0'));
  RealizedKey key{face, bold, italic, deviceHeight, deviceWidth};
  auto it = cache.find(key);
  RealizedFont* found = nullptr;
  if (it != cache.end()) {
    found = it->second.get();
  } else {
    std::unique_ptr<RealizedFont> made = Make(font, deviceHeight, deviceWidth);
    if (!made) return nullptr;
    if (cache.size() >= kMaxRealizedFonts) cache.clear();
    found = cache.emplace(key, std::move(made)).first->second.get();
  }
  // Faces compare over all 32 units, so a name is remembered with what follows its end.
  std::copy(font.lfFaceName, font.lfFaceName + 32, last.face);
  last.bold = bold;
  last.italic = italic;
  last.height = deviceHeight;
  last.width = deviceWidth;
  last.font = found;
  return found;
}

}  // namespace gdi::detail
