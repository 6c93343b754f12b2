#include "platform/gdi/bidi_runs.h"

#include <fribidi.h>

#include <algorithm>

namespace gdi::detail {
namespace {

// Rule L2 on whole runs: from the highest level down to the lowest odd one, every
// stretch of runs at that level or above is reversed.
void Reorder(std::vector<LevelRun>& runs) {
  uint8_t highest = 0, lowestOdd = UINT8_MAX;
  for (const LevelRun& r : runs) {
    highest = std::max(highest, r.level);
    if (r.level & 1) lowestOdd = std::min(lowestOdd, r.level);
  }
  for (int level = highest; level >= lowestOdd && level > 0; --level) {
    for (size_t i = 0; i < runs.size();) {
      if (runs[i].level < level) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < runs.size() && runs[j].level >= level) ++j;
      std::reverse(runs.begin() + std::ptrdiff_t(i), runs.begin() + std::ptrdiff_t(j));
      i = j;
    }
  }
}

}  // namespace

void VisualRuns(const uint32_t* text, size_t count, std::vector<LevelRun>& out) {
  out.clear();
  if (count == 0) return;
  static std::vector<FriBidiCharType> types;
  static std::vector<FriBidiBracketType> brackets;
  static std::vector<FriBidiLevel> levels;
  types.resize(count);
  brackets.resize(count);
  levels.resize(count);
  const auto* chars = reinterpret_cast<const FriBidiChar*>(text);
  const auto length = FriBidiStrIndex(count);
  fribidi_get_bidi_types(chars, length, types.data());
  fribidi_get_bracket_types(chars, length, types.data(), brackets.data());
  FriBidiParType direction = FRIBIDI_PAR_ON;
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction, levels.data()) == 0) {
    out.push_back(LevelRun{0, count, 0});  // out of memory in FriBidi: keep the logical order
    return;
  }
  for (size_t i = 0; i < count;) {
    size_t j = i;
    while (j < count && levels[j] == levels[i]) ++j;
    out.push_back(LevelRun{i, j, uint8_t(levels[i])});
    i = j;
  }
  Reorder(out);
}

}  // namespace gdi::detail
