#include "platform/gdi/font_resolver.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <tuple>

namespace gdi::detail {

std::string Utf8FromUtf16(const char16_t* text, size_t maxLength) {
  std::string out;
  for (size_t i = 0; i < maxLength && text[i]; ++i) {
    uint32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < maxLength && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (uint32_t(text[i + 1]) - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | (c >> 18));
      out += char(0x80 | ((c >> 12) & 0x3F));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

namespace {

// fontconfig's configuration for the life of the process, released at exit so that it
// leaves nothing behind.
struct FontconfigSession {
  bool ready = FcInit() == FcTrue;
  ~FontconfigSession() {
    if (ready) FcFini();
  }
};

// codePoint 0 asks for the face alone; otherwise for the face nearest to it that holds
// the character (fontconfig ranks coverage above the family, as its fc-match does).
bool Match(const std::string& family, bool bold, bool italic, uint32_t codePoint, ResolvedFace* out) {
  static FontconfigSession session;
  if (!session.ready) return false;
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return false;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.empty() ? "sans-serif" : family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  if (codePoint != 0) {
    FcCharSet* wanted = FcCharSetCreate();
    if (wanted) {
      FcCharSetAddChar(wanted, codePoint);
      FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
      FcCharSetDestroy(wanted);
    }
  }
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return false;
  FcChar8* file = nullptr;
  int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
  bool ok = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file;
  if (ok) {
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(match, FC_SLANT, 0, &slant);
    out->file = reinterpret_cast<const char*>(file);
    out->index = index;
    // fontconfig's own synthesis rules mark an upright regular face standing in for a
    // styled one with embolden or a shear matrix (and report the asked-for style).
    FcBool embolden = FcFalse;
    FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden);
    FcMatrix* shear = nullptr;
    const bool sheared = FcPatternGetMatrix(match, FC_MATRIX, 0, &shear) == FcResultMatch && shear && shear->xy != 0;
    out->synthesizeBold = bold && (embolden == FcTrue || weight < FC_WEIGHT_DEMIBOLD);
    out->synthesizeItalic = italic && (sheared || slant == FC_SLANT_ROMAN);
    FcCharSet* covered = nullptr;
    out->holdsCharacter = codePoint == 0 || (FcPatternGetCharSet(match, FC_CHARSET, 0, &covered) == FcResultMatch &&
                                              FcCharSetHasChar(covered, codePoint));
  }
  FcPatternDestroy(match);
  return ok;
}

// Results are remembered, failures are not; distinct characters are unbounded, so the
// memory is cleared when it grows large.
bool ResolveCached(const LOGFONTW& font, uint32_t codePoint, ResolvedFace* out) {
  static std::map<std::tuple<std::string, bool, bool, uint32_t>, ResolvedFace> cache;
  static constexpr size_t kMaxRemembered = 4096;
  const std::string family = Utf8FromUtf16(font.lfFaceName, 32);
  const bool bold = font.lfWeight >= 600;
  const bool italic = font.lfItalic != 0;
  auto key = std::make_tuple(family, bold, italic, codePoint);
  auto it = cache.find(key);
  if (it == cache.end()) {
    ResolvedFace face;
    if (!Match(family, bold, italic, codePoint, &face)) return false;
    if (cache.size() >= kMaxRemembered) cache.clear();
    it = cache.emplace(key, face).first;
  }
  *out = it->second;
  return true;
}

}  // namespace

bool ResolveFace(const LOGFONTW& font, ResolvedFace* out) { return ResolveCached(font, 0, out); }

bool ResolveFallback(const LOGFONTW& font, uint32_t codePoint, ResolvedFace* out) {
  return codePoint != 0 && ResolveCached(font, codePoint, out) && out->holdsCharacter;
}

}  // namespace gdi::detail
