#include "tools/noxlabel/font_faces.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "tools/noxlabel/font_start.h"

namespace noxlabel {
namespace {

struct PatternRelease {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternRelease>;

bool SameFamily(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

// The families fontconfig's rules bound strongly to the request: the face and its
// stand-ins, not the weak fallbacks every request gets.
std::vector<std::string> StrongFamilies(FcPattern* pattern) {
  std::vector<std::string> families;
  FcValue value;
  FcValueBinding binding;
  for (int i = 0; FcPatternGetWithBinding(pattern, FC_FAMILY, i, &value, &binding) == FcResultMatch; ++i) {
    if (value.type == FcTypeString && binding != FcValueBindingWeak) {
      families.emplace_back(reinterpret_cast<const char*>(value.u.s));
    }
  }
  return families;
}

std::string MatchReplacedFace(const std::string& face, bool bold, bool italic) {
  Pattern pattern(FcPatternCreate());
  if (!pattern) return std::string();
  // As the library's font resolver builds its request.
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  const std::vector<std::string> strong = StrongFamilies(pattern.get());
  bool asked = false;
  for (const std::string& family : strong) asked = asked || SameFamily(family, face);
  if (!asked) return std::string();  // a generic name, which the rules replace by design

  FcResult result = FcResultNoMatch;
  const Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
  FcChar8* matched = nullptr;
  if (!match || FcPatternGetString(match.get(), FC_FAMILY, 0, &matched) != FcResultMatch) return std::string();
  const std::string family = reinterpret_cast<const char*>(matched);
  for (const std::string& kept : strong) {
    if (SameFamily(kept, family)) return std::string();
  }
  return family;
}

}  // namespace

std::string ReplacedFace(const std::string& face, bool bold, bool italic) {
  FontStart::Ensure();
  if (face.empty()) return std::string();
  // A run asks for the same face once per font and bar code text; a fontconfig match
  // costs more than the rest of a one-label run's drawing.
  static std::map<std::tuple<std::string, bool, bool>, std::string> answers;
  const auto key = std::make_tuple(face, bold, italic);
  const auto found = answers.find(key);
  if (found != answers.end()) return found->second;
  return answers.emplace(key, MatchReplacedFace(face, bold, italic)).first->second;
}

}  // namespace noxlabel
