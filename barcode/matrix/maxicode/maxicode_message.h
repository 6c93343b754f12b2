// MaxiCode message: bytes to codewords through the code sets, numeric compression,
// padding, primary and secondary message with their Reed-Solomon error correction.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "barcode/matrix/common/matrix_result.h"

namespace matrix::maxicode {

constexpr int kMaxiCodeCodewordCount = 144;
using MaxiCodeCodewords = std::array<uint8_t, kMaxiCodeCodewordCount>;

// Data codewords for the bytes, starting in code set A: values, shifts, latches,
// lock-ins and numeric shifts, before padding.
void MaxiCodeDataCodewords(std::span<const uint8_t> bytes, std::vector<uint8_t>& out);

// Data codewords a mode holds: 93 for modes 4 and 6, 77 for mode 5; 0 for other modes.
int MaxiCodeCapacity(int mode);

// Data codewords the secondary message of a mode holds: 84 for modes 2, 3, 4 and 6, 68
// for mode 5; 0 for other modes.
int MaxiCodeSecondaryCapacity(int mode);

// All 144 codewords of a mode 4, 5 or 6 symbol: the mode and the first nine data codewords
// with ten check codewords, then the secondary message and its checks, interleaved.
// Modes 2 and 3: the primary message is the structured carrier message read from the
// bytes (maxicode_carrier_message.h), the secondary message the rest of them.
// Returns kMatrixOk, kMatrixInvalidDataLength (no bytes, another mode, or more codewords
// than the mode holds), kMatrixCarrierMessage or kMatrixPostalCode (modes 2 and 3) or
// kMatrixCreateFailed (from AddMaxiCodeErrorCorrection).
MatrixResult BuildMaxiCodeCodewords(std::span<const uint8_t> bytes, int mode, MaxiCodeCodewords* out);

// Fills in the check codewords of codewords that hold the mode (2 to 6) in the low four
// bits of codeword 0, the
// primary data at 1..9 and the secondary data from 20 on. kMatrixCreateFailed when a
// codeword is outside the six bits of the field, which the code sets never produce.
MatrixResult AddMaxiCodeErrorCorrection(MaxiCodeCodewords* codewords);

}  // namespace matrix::maxicode
