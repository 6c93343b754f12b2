// Quarter turns counter-clockwise. One-bit bitmaps turn in blocks of 8 x 8 pixels (eight
// bytes transposed in one 64-bit word) and half turns by reversing bytes; colour bitmaps
// pixel by pixel.
#include <cstring>

#include "platform/gdi/bit_transpose.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/raster.h"

namespace gdi {
namespace detail {
namespace {

struct ReverseTable {
  uint8_t v[256];
  constexpr ReverseTable() : v() {
    for (int i = 0; i < 256; ++i) {
      int r = 0;
      for (int b = 0; b < 8; ++b) r |= ((i >> b) & 1) << (7 - b);
      v[i] = uint8_t(r);
    }
  }
};
constexpr ReverseTable kReverse;

// A quarter turn: source pixel (x, y) goes to (y, W - 1 - x); or, for the three-quarter
// turn (clockwise), to (H - 1 - y, x).
void TurnMono(const BitmapObject& s, BitmapObject& d, bool clockwise) {
  const int32_t W = s.width, H = s.height;
  const int32_t sourceBytes = (W + 7) / 8;
  for (int32_t yBlock = 0; yBlock < H; yBlock += 8) {
    // Destination byte column k holds destination columns 8k .. 8k + 7.
    const int32_t k = yBlock / 8;
    for (int32_t bx = 0; bx < sourceBytes; ++bx) {
      uint64_t block = 0;
      for (int32_t j = 0; j < 8; ++j) {
        // Row j of the block is the source row that lands in destination column 8k + j.
        const int32_t y = clockwise ? H - 1 - (yBlock + j) : yBlock + j;
        const uint8_t v = (y >= 0 && y < H && yBlock + j < H) ? s.Row(y)[bx] : 0;
        block |= uint64_t(v) << (56 - 8 * j);
      }
      const uint64_t t = Transpose8x8(block);
      for (int32_t i = 0; i < 8; ++i) {
        const int32_t x = bx * 8 + i;
        if (x >= W) break;
        const int32_t row = clockwise ? x : W - 1 - x;
        d.Row(row)[k] = uint8_t(t >> (56 - 8 * i));
      }
    }
  }
}

// Half turn: each destination row is its source row read backwards, which is the byte-
// reversed row shifted left by the padding bits at its end.
void HalfTurnMono(const BitmapObject& s, BitmapObject& d) {
  const int32_t W = s.width, H = s.height;
  const int32_t bytes = (W + 7) / 8;
  const int32_t pad = bytes * 8 - W;
  std::vector<uint8_t> reversed(size_t(bytes) + 1, 0);
  for (int32_t y = 0; y < H; ++y) {
    const uint8_t* src = s.Row(y);
    for (int32_t i = 0; i < bytes; ++i) reversed[size_t(i)] = kReverse.v[src[bytes - 1 - i]];
    uint8_t* dst = d.Row(H - 1 - y);
    if (pad == 0) {
      std::memcpy(dst, reversed.data(), size_t(bytes));
      continue;
    }
    for (int32_t i = 0; i < bytes; ++i) {
      dst[i] = uint8_t((reversed[size_t(i)] << pad) | (reversed[size_t(i) + 1] >> (8 - pad)));
    }
  }
}

void TurnColor(const BitmapObject& s, BitmapObject& d, int32_t turns) {
  const int32_t W = s.width, H = s.height;
  for (int32_t y = 0; y < H; ++y) {
    for (int32_t x = 0; x < W; ++x) {
      const uint32_t p = ReadPixel(s, x, y);
      switch (turns) {
        case 1: WritePixel(d, y, W - 1 - x, p); break;
        case 2: WritePixel(d, W - 1 - x, H - 1 - y, p); break;
        default: WritePixel(d, H - 1 - y, x, p); break;
      }
    }
  }
}

}  // namespace

void TurnInto(const BitmapObject& source, BitmapObject& dest, int32_t quarterTurns) {
  if (source.bitsPerPixel == 1) {
    if (quarterTurns == 2) HalfTurnMono(source, dest);
    else TurnMono(source, dest, quarterTurns == 3);
  } else {
    TurnColor(source, dest, quarterTurns);
  }
}

}  // namespace detail

using namespace detail;

HBITMAP RotateBitmapQuarterTurns(HBITMAP handle, int32_t quarterTurns) {
  BitmapObject* source = Find<BitmapObject>(handle);
  if (!source || quarterTurns < 1 || quarterTurns > 3) return 0;
  const bool swap = quarterTurns != 2;
  HBITMAP result = NewBitmap(swap ? source->height : source->width, swap ? source->width : source->height,
                             source->bitsPerPixel);
  BitmapObject* dest = Find<BitmapObject>(result);
  if (!dest) return 0;
  TurnInto(*source, *dest, quarterTurns);
  return result;
}

}  // namespace gdi
