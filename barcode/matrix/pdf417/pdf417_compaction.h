// PDF417 data compaction: bytes to data codewords (without the symbol length descriptor).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "barcode/matrix/common/matrix_result.h"

namespace matrix::pdf417 {

constexpr int kPdf417MaxTextBytes = 1850;       // text and byte compaction
constexpr int kPdf417MaxNumericDigits = 2725;   // numeric compaction

// Compaction choice of the record's option1.
constexpr int kPdf417ByteCompaction = 4;
constexpr int kPdf417NumericCompaction = 5;

// Codewords that switch compaction modes.
constexpr uint16_t kPdf417LatchByte = 901;
constexpr uint16_t kPdf417LatchByteSix = 924;  // byte compaction of a multiple of six bytes
constexpr uint16_t kPdf417LatchNumeric = 902;
constexpr uint16_t kPdf417ShiftByte = 913;     // one byte inside text compaction
constexpr uint16_t kPdf417Pad = 900;

// Each appends to `out` and returns kMatrixOk, kMatrixInvalidDataLength or
// kMatrixInvalidCharacter (then `out` is unspecified).
MatrixResult Pdf417ByteCompaction(std::span<const uint8_t> bytes, std::vector<uint16_t>& out);
MatrixResult Pdf417TextCompaction(std::span<const uint8_t> bytes, std::vector<uint16_t>& out);
MatrixResult Pdf417NumericCompaction(std::span<const uint8_t> bytes, std::vector<uint16_t>& out);

// The compaction option1 selects: 4 byte, 5 numeric, anything else text.
MatrixResult Pdf417Compact(int compaction, std::span<const uint8_t> bytes, std::vector<uint16_t>& out);

}  // namespace matrix::pdf417
