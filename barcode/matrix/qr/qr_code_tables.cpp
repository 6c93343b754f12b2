#include "barcode/matrix/qr/qr_code_tables.h"

namespace matrix::qr {

namespace {

// ISO/IEC 18004 table 9: check codewords per block and number of blocks, by level
// (L, M, Q, H) and version 1..40 (index 0 unused).
constexpr int8_t kEcPerBlock[4][41] = {
    {0, 7, 10, 15, 20, 26, 18, 20, 24, 30, 18, 20, 24, 26, 30, 22, 24, 28, 30, 28, 28,
     28, 28, 30, 30, 26, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {0, 10, 16, 26, 18, 24, 16, 18, 22, 22, 26, 30, 22, 22, 24, 24, 28, 28, 26, 26, 26,
     26, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28},
    {0, 13, 22, 18, 26, 18, 24, 18, 22, 20, 24, 28, 26, 24, 20, 30, 24, 28, 28, 26, 30,
     28, 30, 30, 30, 30, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {0, 17, 28, 22, 16, 22, 28, 26, 26, 24, 28, 24, 28, 22, 24, 24, 30, 28, 28, 26, 28,
     30, 24, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
};
constexpr int8_t kBlocks[4][41] = {
    {0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 4, 4, 4, 4, 4, 6, 6, 6, 6, 7, 8,
     8, 9, 9, 10, 12, 12, 12, 13, 14, 15, 16, 17, 18, 19, 19, 20, 21, 22, 24, 25},
    {0, 1, 1, 1, 2, 2, 4, 4, 4, 5, 5, 5, 8, 9, 9, 10, 10, 11, 13, 14, 16,
     17, 17, 18, 20, 21, 23, 25, 26, 28, 29, 31, 33, 35, 37, 38, 40, 43, 45, 47, 49},
    {0, 1, 1, 2, 2, 4, 4, 6, 6, 8, 8, 8, 10, 12, 16, 12, 17, 16, 18, 21, 20,
     23, 23, 25, 27, 29, 34, 34, 35, 38, 40, 43, 45, 48, 51, 53, 56, 59, 62, 65, 68},
    {0, 1, 1, 2, 4, 4, 4, 5, 6, 8, 8, 11, 11, 16, 16, 18, 16, 19, 21, 25, 25,
     25, 34, 30, 32, 35, 37, 40, 42, 45, 48, 51, 54, 57, 60, 63, 66, 70, 74, 77, 81},
};

int32_t AlignmentCount(int32_t version) { return version < 2 ? 0 : version / 7 + 2; }

}  // namespace

int32_t RawDataModules(int32_t version) {
  const int32_t size = SymbolSize(version);
  const int32_t n = AlignmentCount(version);
  int32_t modules = size * size;
  modules -= 3 * 64 + 31;         // finders with separators, both format copies, dark module
  modules -= 2 * (size - 16);     // timing patterns
  if (n > 0) {
    modules -= 25 * (n * n - 3);  // alignment patterns (none where a finder is) ...
    modules += 10 * (n - 2);      // ... less what they share with the timing patterns
  }
  if (version >= 7) modules -= 36;  // both version information blocks
  return modules;
}

int32_t TotalCodewords(int32_t version) { return RawDataModules(version) / 8; }
int32_t RemainderBits(int32_t version) { return RawDataModules(version) % 8; }
int32_t EcCodewordsPerBlock(int32_t version, QrLevel level) { return kEcPerBlock[level][version]; }
int32_t BlockCount(int32_t version, QrLevel level) { return kBlocks[level][version]; }

int32_t DataCodewords(int32_t version, QrLevel level) {
  return TotalCodewords(version) - EcCodewordsPerBlock(version, level) * BlockCount(version, level);
}

int32_t ModeIndicator(QrMode mode) {
  switch (mode) {
    case kModeNumeric: return 0x1;
    case kModeAlphanumeric: return 0x2;
    case kModeByte: return 0x4;
    case kModeKanji: return 0x8;
  }
  return 0;
}

int32_t CharacterCountBits(QrMode mode, int32_t version) {
  const int32_t band = version <= 9 ? 0 : (version <= 26 ? 1 : 2);
  static constexpr int8_t kBits[4][3] = {{10, 12, 14}, {9, 11, 13}, {8, 16, 16}, {8, 10, 12}};
  return kBits[mode][band];
}

int32_t CharacterCapacity(int32_t version, QrLevel level, QrMode mode) {
  const int32_t bits = DataCodewords(version, level) * 8 - 4 - CharacterCountBits(mode, version);
  switch (mode) {
    case kModeNumeric: {
      const int32_t rest = bits % 10;
      return bits / 10 * 3 + (rest >= 7 ? 2 : (rest >= 4 ? 1 : 0));
    }
    case kModeAlphanumeric: return bits / 11 * 2 + (bits % 11 >= 6 ? 1 : 0);
    case kModeByte: return bits / 8;
    case kModeKanji: return bits / 13;
  }
  return 0;
}

int32_t AlignmentCenters(int32_t version, int32_t centers[kMaxAlignmentCenters]) {
  const int32_t n = AlignmentCount(version);
  if (n == 0) return 0;
  const int32_t last = SymbolSize(version) - 7;
  // Evenly spaced from the last centre back to 6, the step even; version 32 is the
  // standard's one exception to the rounding.
  const int32_t step = version == 32 ? 26 : (last - 6 + (n - 1) * 2 - 1) / ((n - 1) * 2) * 2;
  centers[0] = 6;
  for (int32_t i = 1; i < n; ++i) centers[i] = last - (n - 1 - i) * step;
  return n;
}

int32_t FormatLevelBits(QrLevel level) {
  static constexpr int8_t kBits[4] = {1, 0, 3, 2};
  return kBits[level];
}

namespace {

// Remainder of value * x^degree(generator) modulo the generator over GF(2).
int32_t BchRemainder(int32_t value, int32_t generator, int32_t generatorDegree) {
  int32_t r = value << generatorDegree;
  for (int32_t bit = 30; bit >= generatorDegree; --bit)
    if (r & (1 << bit)) r ^= generator << (bit - generatorDegree);
  return r;
}

}  // namespace

int32_t FormatInformation(QrLevel level, int32_t mask) {
  const int32_t data = (FormatLevelBits(level) << 3) | (mask & 7);
  return ((data << 10) | BchRemainder(data, 0x537, 10)) ^ 0x5412;
}

int32_t VersionInformation(int32_t version) { return (version << 12) | BchRemainder(version, 0x1F25, 12); }

int32_t AlphanumericValue(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  switch (c) {
    case ' ': return 36;
    case '$': return 37;
    case '%': return 38;
    case '*': return 39;
    case '+': return 40;
    case '-': return 41;
    case '.': return 42;
    case '/': return 43;
    case ':': return 44;
    default: return -1;
  }
}

}  // namespace matrix::qr
