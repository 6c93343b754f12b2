// Packs records and the strings and device modes they point to into a caller's
// buffer, the records first. Run once without a buffer to measure, then to write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/spool/spool.h"

namespace spool {

// Pointers and device modes in the records need it; callers' buffers must have it.
constexpr size_t kRecordAlignment = 8;

class RecordPacker {
 public:
  // buffer null: measure only. recordBytes: room for the records at the start.
  RecordPacker(uint8_t* buffer, size_t recordBytes);

  // Copies of the data in the buffer's tail; null while measuring.
  char16_t* String(const std::u16string& text);
  DEVMODEW* DeviceMode(const DEVMODEW& mode);
  // The records' room, null while measuring.
  uint8_t* Records() const { return buffer_; }

  size_t used() const { return used_; }

 private:
  uint8_t* Reserve(size_t bytes);

  uint8_t* buffer_;
  size_t used_;
};

// Runs fill(packer) to measure, then, when bufferSize is enough, again to write.
// Answers like the spooler's information calls: TRUE, or FALSE with errno
// ERROR_INSUFFICIENT_BUFFER; *needed gets the size in both cases.
template <typename Fill>
BOOL PackRecords(uint8_t* buffer, DWORD bufferSize, DWORD* needed, size_t recordBytes, Fill fill) {
  RecordPacker measure(nullptr, recordBytes);
  fill(measure);
  *needed = DWORD(measure.used());
  if (buffer != nullptr && reinterpret_cast<uintptr_t>(buffer) % kRecordAlignment != 0) {
    errno = ERROR_INVALID_PARAMETER;
    return 0;
  }
  if (bufferSize < measure.used() || (buffer == nullptr && measure.used() > 0)) {
    errno = ERROR_INSUFFICIENT_BUFFER;
    return 0;
  }
  RecordPacker write(buffer, recordBytes);
  fill(write);
  return 1;
}

}  // namespace spool
