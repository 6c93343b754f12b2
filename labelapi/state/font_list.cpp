/*
 * Stores handles oldest to newest and searches removals from the back, so a handle listed twice
 * loses its newest entry first.
 */
#include "labelapi/state/font_list.h"

#include <algorithm>
#include <iterator>

namespace nox {

void FontList::Add(NOX_HFONT font) { fonts_.push_back(font); }

bool FontList::Remove(NOX_HFONT font) {
  const auto it = std::find(fonts_.rbegin(), fonts_.rend(), font);
  if (it == fonts_.rend()) return false;
  // A reverse iterator's base() lies one element further on, hence the step before converting.
  fonts_.erase(std::next(it).base());
  return true;
}

bool FontList::Contains(NOX_HFONT font) const {
  return std::find(fonts_.begin(), fonts_.end(), font) != fonts_.end();
}

std::vector<NOX_HFONT> FontList::Handles() const { return std::vector<NOX_HFONT>(fonts_.rbegin(), fonts_.rend()); }

}  // namespace nox
