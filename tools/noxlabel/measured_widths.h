// The widths the library measured for a description's 2-D symbols, by item and data: a
// batch measures each row's symbols when it checks the row and needs the same answers
// when it prints it. Bounded, so that memory does not follow the data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace noxlabel {

class MeasuredWidths {
 public:
  // line: the item's line in the description (its box, style and rotation are its own).
  std::optional<int32_t> Find(int line, const std::u16string& data) const;
  // Kept until the data of all widths kept would pass kMaxDataBytes; later ones are not.
  void Keep(int line, const std::u16string& data, int32_t width);

  static constexpr size_t kMaxDataBytes = size_t(1) << 20;

 private:
  std::map<std::pair<int, std::u16string>, int32_t> widths_;
  size_t dataBytes_ = 0;
};

}  // namespace noxlabel
