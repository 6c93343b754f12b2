// Takes option values and text from the front of a fuzzer's input, zeros once it runs out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace nox_fuzz {

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  uint8_t Byte() {
    if (size_ == 0) return 0;
    --size_;
    return *data_++;
  }
  uint32_t U32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | Byte();
    return v;
  }
  int32_t I32() { return int32_t(U32()); }
  // Mostly small values, sometimes any: the interesting edges of both.
  int32_t Option() {
    const uint8_t kind = Byte();
    if (kind < 0xC0) return int32_t(kind % 16) - 2;
    if (kind < 0xF0) return int32_t(Byte()) * 40 - 400;
    return I32();
  }
  size_t left() const { return size_; }
  const uint8_t* rest() const { return data_; }
  void Skip(size_t n) {
    n = n < size_ ? n : size_;
    data_ += n;
    size_ -= n;
  }

 private:
  const uint8_t* data_;
  size_t size_;
};

}  // namespace nox_fuzz
