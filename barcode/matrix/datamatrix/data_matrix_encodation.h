// Data Matrix ECC 200 data encodation: message envelopes, the six schemes, the automatic
// look-ahead choice between them and the end-of-data rules.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "barcode/matrix/common/matrix_result.h"
#include "barcode/matrix/datamatrix/data_matrix_tables.h"

namespace matrix::datamatrix {

enum Scheme : int32_t { kAscii = 0, kC40 = 1, kText = 2, kX12 = 3, kEdifact = 4, kBase256 = 5 };

constexpr int32_t kMaxInputBytes = 3100;

struct Encodation {
  std::vector<uint8_t> codewords;  // data codewords, macro codeword included, no pads
  int32_t sizeIndex = -1;          // the size chosen for them
};

// What comes before the data: FNC1 in first position (GS1), an ECI designator. With
// either, a "[)>" envelope is data like any other. A GS1 element string is encoded in
// ASCII, each GS (29) as the FNC1 separator.
struct MessageHeader {
  bool fnc1First = false;
  int32_t eci = 0;  // 1..126; 0 none
};

// option1 / 2 of the record: 0 automatic, 1 ASCII, 2 C40, 3 Text, 4 X12, 5 EDIFACT, 6 Base 256.
// Returns kMatrixOk, or kMatrixInvalidDataLength (3101 bytes or more), kMatrixInvalidCharacter
// (a byte a fixed X12 or EDIFACT scheme cannot encode) or kMatrixCreateFailed (no size).
MatrixResult EncodeData(std::span<const uint8_t> bytes, int32_t encodation, const SizeRequest& size, Encodation* out,
                        const MessageHeader& header = {});

// The scheme the look-ahead test picks for the data from `position` on, being in `current`.
Scheme LookAhead(std::span<const uint8_t> bytes, size_t position, Scheme current);

// Pads (129, then the 253-state randomised pad) from the first free codeword up to capacity.
void AppendPads(std::vector<uint8_t>* codewords, int32_t capacity);

}  // namespace matrix::datamatrix
