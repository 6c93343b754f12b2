// The PDF417 codeword patterns and the fixed start and stop patterns.
#pragma once

#include <array>
#include <cstdint>

namespace matrix::pdf417 {

constexpr int kPdf417CodewordCount = 929;  // codeword values 0 .. 928
constexpr int kPdf417ClusterCount = 3;     // clusters 0, 3 and 6, used by rows 0, 1, 2 mod 3

// kPdf417ClusterWidths[row % 3][codeword]: eight decimal digits, the widths in modules of
// bar, space, bar, space, bar, space, bar, space (17 modules in all).
extern const uint32_t kPdf417ClusterWidths[kPdf417ClusterCount][kPdf417CodewordCount];

// The same widths one byte each, decoded once for the life of the process. A codeword
// outside 0 .. 928 gives the pattern of 900 (never produced by the encoder).
using Pdf417Pattern = std::array<uint8_t, 8>;
const Pdf417Pattern& Pdf417CodewordPattern(int cluster, uint16_t codeword);

// Start pattern (17 modules) and stop pattern (18 modules, ending in a one-module bar),
// as the widths of their elements starting with a bar.
constexpr uint8_t kPdf417StartWidths[8] = {8, 1, 1, 1, 1, 1, 1, 3};
constexpr uint8_t kPdf417StopWidths[9] = {7, 1, 1, 3, 1, 1, 1, 2, 1};

}  // namespace matrix::pdf417
