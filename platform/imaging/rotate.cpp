// Quarter turns, counter-clockwise. One-bit images are turned in 8 x 8 blocks: eight
// source bytes (eight rows of one byte column) are transposed in one 64-bit word.
#include <algorithm>
#include <memory>
#include <new>

#include "platform/gdi/bit_transpose.h"
#include "platform/imaging/image_table.h"

namespace imaging {
namespace detail {
namespace {

// Turn by one quarter (counterClockwise) or three: output pixel (X, Y) is source pixel
// (w-1-Y, X) or (Y, h-1-X). Output byte column b holds source rows 8b.. (or h-1-8b..).
void TurnBilevelQuarter(const Picture& src, Picture& dst, bool counterClockwise) {
  const int32_t w = src.width, h = src.height;
  // Counts only the bytes that hold pixels, not the row padding: a width of 37 gives 5, while the
  // stride is 8.
  const int32_t srcBytes = (w + 7) / 8;
  for (int32_t outByte = 0; outByte * 8 < h; ++outByte) {
    const uint8_t* rows[8];
    for (int32_t j = 0; j < 8; ++j) {
      const int32_t y = counterClockwise ? outByte * 8 + j : h - 1 - outByte * 8 - j;
      // Rows past the edge read as zeros below, so the unused low bits of the last output byte
      // stay 0. With h = 11 and outByte = 1, three rows exist and five are null.
      rows[j] = (y >= 0 && y < h) ? src.Row(y) : nullptr;
    }
    for (int32_t c = 0; c < srcBytes; ++c) {
      uint64_t block = 0;
      // The first row ends up in the highest byte, matching the highest bit being the leftmost
      // pixel.
      for (int32_t j = 0; j < 8; ++j) block = (block << 8) | (rows[j] != nullptr ? rows[j][c] : 0);
      block = gdi::Transpose8x8(block);
      for (int32_t k = 0; k < 8; ++k) {
        const int32_t x = c * 8 + k;
        // The last byte column may hold padding bits, which have no output row to go to.
        if (x >= w) break;
        // A source column becomes an output row. Counter-clockwise, the rightmost column becomes
        // the top row.
        const int32_t outY = counterClockwise ? w - 1 - x : x;
        // After the transposition the byte for column k is the k-th from the top: k = 0 is shifted
        // by 56, k = 7 by 0.
        dst.Row(outY)[outByte] = uint8_t(block >> (56 - 8 * k));
      }
    }
  }
}

uint8_t ReverseBits(uint8_t b) {
  // Swaps the halves, then the pairs, then the neighbouring bits: 0x01 becomes 0x10, 0x40 and
  // finally 0x80.
  b = uint8_t((b & 0xF0) >> 4 | (b & 0x0F) << 4);
  b = uint8_t((b & 0xCC) >> 2 | (b & 0x33) << 2);
  return uint8_t((b & 0xAA) >> 1 | (b & 0x55) << 1);
}

// Half turn: rows in reverse order, each row's bits reversed and shifted back to the left.
void TurnBilevelHalf(const Picture& src, Picture& dst) {
  const int32_t bytes = (src.width + 7) / 8;
  // The reversal below moves these unused bits from the end of the row to its front: a width of 13
  // takes 2 bytes and leaves 3 to shift out.
  const int32_t pad = bytes * 8 - src.width;
  for (int32_t y = 0; y < src.height; ++y) {
    const uint8_t* in = src.Row(src.height - 1 - y);
    uint8_t* out = dst.Row(y);
    for (int32_t i = 0; i < bytes; ++i) out[i] = ReverseBits(in[bytes - 1 - i]);
    if (pad == 0) continue;
    for (int32_t i = 0; i < bytes; ++i) {
      const uint8_t next = i + 1 < bytes ? out[i + 1] : 0;
      // Going left to right, out[i + 1] is still unshifted when its top bits are borrowed; zeros
      // enter at the end of the row.
      out[i] = uint8_t((out[i] << pad) | (next >> (8 - pad)));
    }
  }
}

void TurnColour(const Picture& src, Picture& dst, int32_t quarterTurns) {
  const int32_t w = src.width, h = src.height;
  for (int32_t y = 0; y < dst.height; ++y) {
    uint8_t* out = dst.Row(y);
    for (int32_t x = 0; x < dst.width; ++x) {
      int32_t sx = 0, sy = 0;
      // Works backwards from each output pixel to its source. For one turn, output (0, 0) takes
      // source (w - 1, 0), the top-right corner; for three it takes (0, h - 1), the bottom-left.
      if (quarterTurns == 1)
        sx = w - 1 - y, sy = x;
      else if (quarterTurns == 2)
        sx = w - 1 - x, sy = h - 1 - y;
      else
        sx = y, sy = h - 1 - x;
      const uint8_t* in = src.Row(sy) + 3 * sx;
      std::copy(in, in + 3, out + 3 * x);
    }
  }
}

int32_t TurnPicture(const Picture& src, int32_t quarterTurns, Picture& dst) {
  const bool sideways = quarterTurns % 2 == 1;
  const int32_t status =
      AllocatePicture(dst, sideways ? src.height : src.width, sideways ? src.width : src.height, src.bitCount);
  if (status != ImgOk) return status;
  // The resolution belongs to an axis, so it changes places together with width and height.
  dst.xPelsPerMeter = sideways ? src.yPelsPerMeter : src.xPelsPerMeter;
  dst.yPelsPerMeter = sideways ? src.xPelsPerMeter : src.yPelsPerMeter;
  if (quarterTurns == 0)
    dst.rows = src.rows;
  else if (src.bitCount == 24)
    TurnColour(src, dst, quarterTurns);
  else if (quarterTurns == 2)
    TurnBilevelHalf(src, dst);
  else
    TurnBilevelQuarter(src, dst, quarterTurns == 1);
  return ImgOk;
}

}  // namespace
}  // namespace detail

HIMAGE ImgRotate(HIMAGE image, int32_t angle, int32_t flags) {
  const detail::Picture* source = detail::FindPicture(image);
  if (source == nullptr) return detail::FailImage(ImgBadHandle);
  if (flags != 0 || angle % 9000 != 0) return detail::FailImage(ImgBadArgument);
  // The remainder keeps the sign in C++, hence the added 4: -9000 gives -1, then 3 turns, and
  // 45000 gives 5, then 1.
  const int32_t quarterTurns = ((angle / 9000) % 4 + 4) % 4;
  try {
    auto turned = std::make_unique<detail::Picture>();
    const int32_t status = detail::TurnPicture(*source, quarterTurns, *turned);
    if (status != ImgOk) return detail::FailImage(status);
    return detail::AddPicture(std::move(turned));
  } catch (const std::bad_alloc&) {
    return detail::FailImage(ImgNoMemory);
  }
}

}  // namespace imaging
