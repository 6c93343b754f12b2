/*
 * Lays out one block with the records at its start and a tail that grows with each reservation,
 * counting the same sizes with or without a buffer so that measuring and writing agree.
 */
#include "platform/spool/record_packer.h"

#include <cstring>

namespace spool {
namespace {

constexpr size_t kAlignment = kRecordAlignment;

// Rounds up to a multiple of 8: 13 becomes 20 / 8 * 8 = 16, and 0 stays 0.
size_t AlignUp(size_t bytes) { return (bytes + kAlignment - 1) / kAlignment * kAlignment; }

}  // namespace

RecordPacker::RecordPacker(uint8_t* buffer, size_t recordBytes) : buffer_(buffer), used_(AlignUp(recordBytes)) {
  if (buffer_ != nullptr) std::memset(buffer_, 0, used_);
}

uint8_t* RecordPacker::Reserve(size_t bytes) {
  uint8_t* at = buffer_ != nullptr ? buffer_ + used_ : nullptr;
  used_ += AlignUp(bytes);
  return at;
}

char16_t* RecordPacker::String(const std::u16string& text) {
  size_t bytes = (text.size() + 1) * sizeof(char16_t);
  auto* at = reinterpret_cast<char16_t*>(Reserve(bytes));
  if (at != nullptr) {
    std::memcpy(at, text.data(), text.size() * sizeof(char16_t));
    at[text.size()] = 0;
  }
  return at;
}

DEVMODEW* RecordPacker::DeviceMode(const DEVMODEW& mode) {
  uint8_t* at = Reserve(sizeof(DEVMODEW));
  if (at == nullptr) return nullptr;
  return new (at) DEVMODEW(mode);
}

}  // namespace spool
