// PDF417 data compaction: bytes to data codewords (without the symbol length descriptor).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace matrix {

// Engine result codes the compaction can produce.
constexpr int kPdf417Ok = 0;
constexpr int kPdf417InvalidLength = 1;     // "Invalid data length"
constexpr int kPdf417InvalidCharacter = 4;  // "Invalid character in data"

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

// Each appends to `out` and returns kPdf417Ok or a result code (then `out` is unspecified).
int Pdf417ByteCompaction(std::span<const uint8_t> bytes, std::vector<uint16_t>& out);
int Pdf417TextCompaction(std::span<const uint8_t> bytes, std::vector<uint16_t>& out);
int Pdf417NumericCompaction(std::span<const uint8_t> bytes, std::vector<uint16_t>& out);

// The compaction option1 selects: 4 byte, 5 numeric, anything else text.
int Pdf417Compact(int compaction, std::span<const uint8_t> bytes, std::vector<uint16_t>& out);

}  // namespace matrix
