// QR Code (ISO/IEC 18004, model 2) facts per version and error correction level.
#pragma once

#include <cstdint>

namespace matrix::qr {

enum QrLevel : int32_t { kLevelL = 0, kLevelM = 1, kLevelQ = 2, kLevelH = 3 };
enum QrMode : int32_t { kModeNumeric = 0, kModeAlphanumeric = 1, kModeByte = 2, kModeKanji = 3 };

constexpr int32_t kMinVersion = 1;
constexpr int32_t kMaxVersion = 40;
constexpr int32_t kMaxSize = 177;
constexpr int32_t kMaxAlignmentCenters = 7;

constexpr int32_t SymbolSize(int32_t version) { return 17 + 4 * version; }

// Modules left for data and error correction after the function patterns.
int32_t RawDataModules(int32_t version);
int32_t TotalCodewords(int32_t version);  // RawDataModules / 8; the rest are remainder bits
int32_t RemainderBits(int32_t version);
int32_t EcCodewordsPerBlock(int32_t version, QrLevel level);
int32_t BlockCount(int32_t version, QrLevel level);
int32_t DataCodewords(int32_t version, QrLevel level);

// Mode indicator (4 bits) and the length of the character count for the version.
int32_t ModeIndicator(QrMode mode);
int32_t CharacterCountBits(QrMode mode, int32_t version);
// Characters of the mode that fit the version and level in one segment.
int32_t CharacterCapacity(int32_t version, QrLevel level, QrMode mode);

// Row/column coordinates of the alignment pattern centres; returns how many.
int32_t AlignmentCenters(int32_t version, int32_t centers[kMaxAlignmentCenters]);

// The two bits of the level in the format information (L 01, M 00, Q 11, H 10).
int32_t FormatLevelBits(QrLevel level);
// 15-bit format information (BCH(15,5), masked with 101010000010010) and the 18-bit
// version information (BCH(18,6)).
int32_t FormatInformation(QrLevel level, int32_t mask);
int32_t VersionInformation(int32_t version);

// Alphanumeric mode value of a byte, -1 outside the 45-character set.
int32_t AlphanumericValue(uint8_t c);

}  // namespace matrix::qr
