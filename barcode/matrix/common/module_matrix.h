// A symbol's modules as plain data: what a pure encoder hands to the drawing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace matrix {

// Row by row, one byte per module: 1 = dark, 0 = light.
struct ModuleMatrix {
  int32_t width = 0;   // modules across
  int32_t height = 0;  // modules down
  std::vector<uint8_t> modules;

  void Reset(int32_t across, int32_t down) {
    width = across;
    height = down;
    modules.assign(size_t(across) * size_t(down), 0);
  }
  bool Dark(int32_t x, int32_t y) const { return modules[size_t(y) * size_t(width) + size_t(x)] != 0; }
  void Set(int32_t x, int32_t y, bool dark) { modules[size_t(y) * size_t(width) + size_t(x)] = dark ? 1 : 0; }
  const uint8_t* Row(int32_t y) const { return modules.data() + size_t(y) * size_t(width); }
};

}  // namespace matrix
