// Font handles created by NoxCreateFont(W) and not yet removed by NoxDeleteFont.
#pragma once

#include <vector>

#include "NoxApi62.h"

namespace nox {

// Newest first.
class FontList {
 public:
  void Add(NOX_HFONT font);        // at the head
  bool Remove(NOX_HFONT font);     // false when absent
  bool Contains(NOX_HFONT font) const;
  bool Empty() const { return fonts_.empty(); }
  std::vector<NOX_HFONT> Handles() const;  // a copy, head first

 private:
  std::vector<NOX_HFONT> fonts_;  // head at the back, so Add is cheap
};

}  // namespace nox
