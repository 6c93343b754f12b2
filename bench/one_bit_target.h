// The benchmarks' one-bit target: the graphics layer's memory canvas, kept across a
// benchmark's iterations.
#pragma once

#include "platform/gdi/owned.h"

namespace bench {

class OneBitTarget : public gdi::MemoryCanvas {
 public:
  using MemoryCanvas::MemoryCanvas;
  gdi::HDC Dc() const { return dc(); }
};

}  // namespace bench
