/*
 * Remembers widths under the pair of item line and data, within a byte budget.
 */
#include "tools/noxlabel/measured_widths.h"

namespace noxlabel {

std::optional<int32_t> MeasuredWidths::Find(int line, const std::u16string& data) const {
  const auto found = widths_.find(std::make_pair(line, data));
  if (found == widths_.end()) return std::nullopt;
  return found->second;
}

void MeasuredWidths::Keep(int line, const std::u16string& data, int32_t width) {
  const size_t bytes = data.size() * sizeof(char16_t);
  if (dataBytes_ + bytes > kMaxDataBytes) return;
  // emplace leaves an existing entry alone, so a repeated pair keeps its first width and is
  // counted once.
  if (widths_.emplace(std::make_pair(line, data), width).second) dataBytes_ += bytes;
}

}  // namespace noxlabel
