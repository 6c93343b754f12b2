// MaxiCode message: bytes to codewords through the code sets, numeric compression,
// padding, primary and secondary message with their Reed-Solomon error correction.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace matrix {

constexpr int kMaxiCodeCodewordCount = 144;
using MaxiCodeCodewords = std::array<uint8_t, kMaxiCodeCodewordCount>;

constexpr int kMaxiCodeOk = 0;
constexpr int kMaxiCodeInvalidLength = 1;  // a mode other than 4, 5, 6, or more codewords than it holds

// Data codewords for the bytes, starting in code set A: values, shifts, latches,
// lock-ins and numeric shifts, before padding.
void MaxiCodeDataCodewords(std::span<const uint8_t> bytes, std::vector<uint8_t>& out);

// Data codewords a mode holds: 93 for modes 4 and 6, 77 for mode 5; 0 for other modes.
int MaxiCodeCapacity(int mode);

// All 144 codewords of a mode 4, 5 or 6 symbol: the mode and the first nine data codewords
// with ten check codewords, then the secondary message and its checks, interleaved.
int EncodeMaxiCode(std::span<const uint8_t> bytes, int mode, MaxiCodeCodewords* out);

}  // namespace matrix
