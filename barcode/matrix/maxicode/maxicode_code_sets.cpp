#include "barcode/matrix/maxicode/maxicode_code_sets.h"

#include <array>
#include <cstddef>
#include <initializer_list>

namespace matrix::maxicode {

namespace {

constexpr int16_t kFunction = -1;  // a codeword that stands for no byte in that set

using SetValues = std::array<int16_t, 64>;  // the byte each codeword value stands for

// Fills values first .. last of `set` with consecutive bytes from `byte` on.
constexpr void Run(SetValues& set, int first, int last, int byte) {
  for (int v = first; v <= last; ++v) set[size_t(v)] = int16_t(byte + v - first);
}
constexpr void List(SetValues& set, int first, std::initializer_list<int> bytes) {
  for (int b : bytes) set[size_t(first++)] = int16_t(b);
}

// The code set table of ISO/IEC 16023, set by set, value by value.
constexpr std::array<SetValues, kMaxiCodeSetCount> BuildSets() {
  std::array<SetValues, kMaxiCodeSetCount> sets{};
  for (SetValues& s : sets) s.fill(kFunction);
  SetValues& a = sets[0];
  a[0] = '\r';
  Run(a, 1, 26, 'A');
  Run(a, 28, 30, 28);  // FS GS RS
  a[32] = ' ';
  Run(a, 34, 58, '"');  // " # $ % & ' ( ) * + , - . / 0-9 :
  SetValues& b = sets[1];
  Run(b, 0, 26, '`');  // ` a-z
  Run(b, 28, 30, 28);
  b[32] = '{';
  List(b, 34, {'}', '~', 127, ';', '<', '=', '>', '?', '[', '\\', ']', '^', '_', ' ', ',', '.', '/', ':', '@', '!', '|'});
  SetValues& c = sets[2];
  Run(c, 0, 26, 0xC0);
  Run(c, 28, 30, 28);
  Run(c, 32, 36, 0xDB);
  List(c, 37, {0xAA, 0xAC, 0xB1, 0xB2, 0xB3, 0xB5, 0xB9, 0xBA, 0xBC, 0xBD, 0xBE});
  Run(c, 48, 57, 0x80);
  c[59] = ' ';
  SetValues& d = sets[3];
  Run(d, 0, 26, 0xE0);
  Run(d, 28, 30, 28);
  Run(d, 32, 36, 0xFB);
  List(d, 37, {0xA1, 0xA8, 0xAB, 0xAF, 0xB0, 0xB4, 0xB7, 0xB8, 0xBB, 0xBF});
  Run(d, 47, 57, 0x8A);
  d[59] = ' ';
  SetValues& e = sets[4];
  Run(e, 0, 26, 0x00);
  e[30] = 27;          // ESC
  Run(e, 32, 35, 28);  // FS GS RS US
  List(e, 36, {0x9F, 0xA0, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA9, 0xAD, 0xAE, 0xB6});
  Run(e, 48, 57, 0x95);
  e[59] = ' ';
  return sets;
}

// Inverted: for each set and byte, its codeword value or -1.
constexpr std::array<std::array<int8_t, 256>, kMaxiCodeSetCount> BuildLookup() {
  constexpr std::array<SetValues, kMaxiCodeSetCount> sets = BuildSets();
  std::array<std::array<int8_t, 256>, kMaxiCodeSetCount> lookup{};
  for (auto& l : lookup) l.fill(-1);
  for (size_t s = 0; s < sets.size(); ++s) {
    for (size_t v = 0; v < 64; ++v) {
      if (sets[s][v] != kFunction) lookup[s][size_t(sets[s][v])] = int8_t(v);
    }
  }
  return lookup;
}

constexpr std::array<std::array<int8_t, 256>, kMaxiCodeSetCount> kLookup = BuildLookup();

}  // namespace

int MaxiCodeValue(MaxiCodeSet set, uint8_t byte) { return kLookup[size_t(set)][byte]; }

MaxiCodeSet MaxiCodeHomeSet(uint8_t byte) {
  for (int s = 0; s < kMaxiCodeSetCount; ++s) {
    if (kLookup[size_t(s)][byte] >= 0) return MaxiCodeSet(s);
  }
  return MaxiCodeSet::E;
}

}  // namespace matrix::maxicode
