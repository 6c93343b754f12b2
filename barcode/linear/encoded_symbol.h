// What an encoder hands to the renderer: the module string and the text to print.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "barcode/linear/linear_result.h"
#include "barcode/linear/record_values.h"

namespace linear {

// One character per module: "1" dark, "0" light; a wide element of a two-width
// symbology is a pair of equal characters. The postal symbologies use their own
// alphabets ("0"/"1" half/full for POSTNET, "0".."3" for RM4SCC).
// 2048 modules is the engine's 4096-byte scratch buffer of UTF-16 units; the longest
// module string (80 Code 128 characters with a shift before each) needs under 1 800.
class ModuleString {
 public:
  static constexpr int kCapacity = 2048;

  void Append(char module) {
    if (length_ < kCapacity) modules_[length_++] = module;
    else overflow_ = true;
  }
  // What fits, copied at once; the rest sets the overflow.
  void Append(std::string_view modules) {
    const size_t room = size_t(kCapacity - length_);
    const size_t count = modules.size() <= room ? modules.size() : room;
    if (count > 0) std::memcpy(modules_ + length_, modules.data(), count);
    length_ += int(count);
    if (count < modules.size()) overflow_ = true;
  }
  void Clear() { length_ = 0; overflow_ = false; }

  int length() const { return length_; }
  bool overflow() const { return overflow_; }
  char operator[](int i) const { return modules_[i]; }
  std::string_view view() const { return {modules_, size_t(length_)}; }

 private:
  char modules_[kCapacity];
  int length_ = 0;
  bool overflow_ = false;
};

// The human-readable text, at most 83 UTF-16 units plus the terminator.
class PrintedText {
 public:
  static constexpr int kCapacity = kTextCapacity - 1;

  void Append(char16_t c) {
    if (length_ < kCapacity) chars_[length_++] = c;
  }
  void Append(std::u16string_view s) {
    for (char16_t c : s) Append(c);
  }
  int length() const { return length_; }
  std::u16string_view view() const { return {chars_, size_t(length_)}; }

 private:
  char16_t chars_[kCapacity];
  int length_ = 0;
};

struct EncodeOptions {
  bool checkDigit = false;   // compute and append the check character
  bool checkInText = false;  // print an optional check character too
  uint32_t flags = 0;        // kFlag* bits of the record
};

struct EncodedSymbol {
  int32_t result = kResultOk;
  ModuleString modules;
  PrintedText printed;
};

// Character code as the tables see it; characters beyond 8 bits match no table entry
// (taking their low byte would encode a different character than the one given).
constexpr int kNoTableCharacter = -1;
constexpr int TableCode(char16_t c) { return c <= 0xFF ? int(c) : kNoTableCharacter; }
constexpr bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace linear
