// The 8 x 8 bit transpose behind the one-bit quarter turns of bitmaps and pictures.
#pragma once

#include <cstdint>

namespace gdi {

// Eight rows of one byte each, packed into x with the top row in the most significant
// byte and each row's leftmost pixel in its most significant bit. Byte i of the result
// (from the top) holds column i of the block, laid out the same way.
constexpr uint64_t Transpose8x8(uint64_t x) {
  uint64_t t = (x ^ (x >> 7)) & 0x00AA00AA00AA00AAull;
  x = x ^ t ^ (t << 7);
  t = (x ^ (x >> 14)) & 0x0000CCCC0000CCCCull;
  x = x ^ t ^ (t << 14);
  t = (x ^ (x >> 28)) & 0x00000000F0F0F0F0ull;
  return x ^ t ^ (t << 28);
}

}  // namespace gdi
