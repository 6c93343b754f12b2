// The pixel buffer behind an image handle, and the limits every image obeys.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/imaging/imaging.h"

namespace imaging::detail {

constexpr int32_t kMaxSide = 32768;
constexpr uint64_t kMaxDecodedBytes = uint64_t(256) << 20;  // pixels counted at 3 bytes

struct Picture {
  int32_t width = 0;
  int32_t height = 0;
  int32_t bitCount = 0;       // 1 (bit 1 = white) or 24 (blue, green, red)
  int32_t stride = 0;         // bytes per row, padded to 32 bits
  std::vector<uint8_t> rows;  // top row first
  int32_t xPelsPerMeter = 0;
  int32_t yPelsPerMeter = 0;
  int32_t format = ImgFormatMemory;
  gdi::BITMAPINFOHEADER header;  // kept in step with the fields above by RefreshHeader

  uint8_t* Row(int32_t y) { return rows.data() + size_t(y) * size_t(stride); }
  const uint8_t* Row(int32_t y) const { return rows.data() + size_t(y) * size_t(stride); }
};

// ImgOk when width x height (both at least 1) is within the limits, else ImgTooLarge.
int32_t CheckDimensions(int64_t width, int64_t height);

int32_t StrideFor(int32_t width, int32_t bitCount);

// Sizes the picture and fills its rows with fill; ImgOk, ImgTooLarge or ImgNoMemory.
int32_t AllocatePicture(Picture& picture, int32_t width, int32_t height, int32_t bitCount, uint8_t fill = 0);

void RefreshHeader(Picture& picture);

// The grey value the two-colour reduction and the one-bit palettes use.
constexpr int32_t GreyOf(int32_t red, int32_t green, int32_t blue) { return (77 * red + 150 * green + 29 * blue) >> 8; }

inline bool BitAt(const uint8_t* row, int32_t x) { return (row[x >> 3] >> (7 - (x & 7))) & 1; }
inline void SetBit(uint8_t* row, int32_t x) { row[x >> 3] = uint8_t(row[x >> 3] | (0x80 >> (x & 7))); }

}  // namespace imaging::detail
