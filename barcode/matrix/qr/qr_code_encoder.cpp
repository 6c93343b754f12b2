// QR Code, following ISO/IEC 18004 step by step: segment bits, codewords, blocks with
// check codewords, interleaving, function patterns, data placement, masking.
#include "barcode/matrix/qr/qr_code_encoder.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "barcode/matrix/qr/qr_code_mask.h"
#include "barcode/verify.h"

namespace matrix::qr {

namespace {

constexpr int32_t kMaxCodewords = 3706;  // version 40

// Appends bits most significant first into whole codewords.
class BitWriter {
 public:
  explicit BitWriter(uint8_t* codewords) : out_(codewords) {}
  // Clears each codeword when its first bit arrives, so stale buffer contents do no harm; bits of
  // value above count are dropped. Append(5, 4) on an empty writer leaves 0x50 in the first
  // codeword. The buffer's end is not tested: the caller has to provide enough room.
  void Append(uint32_t value, int32_t count) {
    for (int32_t i = count - 1; i >= 0; --i) {
      if ((bits_ & 7) == 0) out_[bits_ >> 3] = 0;
      if ((value >> i) & 1) out_[bits_ >> 3] |= uint8_t(0x80 >> (bits_ & 7));
      ++bits_;
    }
  }
  int32_t Bits() const { return bits_; }

 private:
  uint8_t* out_;
  int32_t bits_ = 0;
};

// The Shift JIS double-byte value in the 13 bits of Kanji mode, or -1.
int32_t KanjiValue(uint8_t first, uint8_t second) {
  const int32_t code = (first << 8) | second;
  int32_t offset;
  // The two ranges close up into one: the first ends at offset 0x1EBC, the second starts at
  // 0x1F00. Each step of the high byte is worth 0xC0, so 0x935F becomes offset 0x121F and then
  // 0x12 * 0xC0 + 0x1F = 3487.
  if (code >= 0x8140 && code <= 0x9FFC) {
    offset = code - 0x8140;
  } else if (code >= 0xE040 && code <= 0xEBBF) {
    offset = code - 0xC140;
  } else {
    return -1;
  }
  // The ranges above test the pair as one number and let bad second bytes through: 0x8230 would
  // give 240, the same value as 0x8270.
  if (second < 0x40 || second > 0xFC || second == 0x7F) return -1;  // not a trail byte
  return (offset >> 8) * 0xC0 + (offset & 0xFF);
}

constexpr int32_t kEciIndicator = 0x7;
constexpr int32_t kFnc1FirstIndicator = 0x5;

// The bits before the segment: ECI indicator and an 8-bit designator, FNC1 indicator.
int32_t HeaderBits(const QrOptions& options) { return (options.eci > 0 ? 12 : 0) + (options.fnc1First ? 4 : 0); }

// Has to agree bit for bit with what AppendSegmentData writes, because the version is chosen on
// this count. Eight digits take 10 * 2 + 7 = 27 bits, five alphanumeric characters 11 * 2 + 6 =
// 28.
int32_t SegmentDataBits(QrMode mode, int32_t characters) {
  switch (mode) {
    case kModeNumeric: return 10 * (characters / 3) + (characters % 3 == 0 ? 0 : characters % 3 == 1 ? 4 : 7);
    case kModeAlphanumeric: return 11 * (characters / 2) + 6 * (characters % 2);
    case kModeByte: return 8 * characters;
    case kModeKanji: return 13 * characters;
  }
  return 0;
}

// A run of the data in one mode.
struct Segment {
  QrMode mode;
  size_t start, length;  // bytes
  int32_t characters;
};

// Each segment pays for its own mode indicator and count field, so short runs are costly. Besides
// the total, the character count has to be representable in its field, whose width depends on the
// version; that is why the sum is redone for each version.
bool Fits(int32_t version, QrLevel level, const std::vector<Segment>& segments, int32_t headerBits) {
  int32_t bits = headerBits;
  for (const Segment& segment : segments) {
    const int32_t countBits = CharacterCountBits(segment.mode, version);
    if (segment.characters >= (1 << countBits)) return false;
    bits += 4 + countBits + SegmentDataBits(segment.mode, segment.characters);
  }
  return bits <= DataCodewords(version, level) * 8;
}

// Characters of the segment, or a result code when a byte is outside the mode.
MatrixResult CountCharacters(std::span<const uint8_t> bytes, QrMode mode, int32_t* characters) {
  // AppendSegmentData relies on this check and converts bytes without testing them again. Empty
  // input passes with a count of 0.
  switch (mode) {
    case kModeNumeric:
      for (uint8_t c : bytes)
        if (c < '0' || c > '9') return kMatrixInvalidCharacter;
      *characters = int32_t(bytes.size());
      return kMatrixOk;
    case kModeAlphanumeric:
      for (uint8_t c : bytes)
        if (AlphanumericValue(c) < 0) return kMatrixInvalidCharacter;
      *characters = int32_t(bytes.size());
      return kMatrixOk;
    case kModeByte:
      *characters = int32_t(bytes.size());
      return kMatrixOk;
    case kModeKanji:
      if (bytes.size() % 2 != 0) return kMatrixInvalidCharacter;
      for (size_t i = 0; i < bytes.size(); i += 2)
        if (KanjiValue(bytes[i], bytes[i + 1]) < 0) return kMatrixInvalidCharacter;
      *characters = int32_t(bytes.size() / 2);
      return kMatrixOk;
  }
  return kMatrixInvalidType;
}

void AppendSegmentData(std::span<const uint8_t> bytes, QrMode mode, BitWriter* bits) {
  const size_t n = bytes.size();
  switch (mode) {
    case kModeNumeric:
      // Three digits in 10 bits; a last pair in 7, a last digit in 4.
      for (size_t i = 0; i < n; i += 3) {
        // group * 3 + 1 yields 10, 7 or 4 bits for 3, 2 or 1 digits: "86753" becomes 867 in 10
        // bits and 53 in 7.
        const size_t group = n - i < 3 ? n - i : 3;
        uint32_t value = 0;
        for (size_t k = 0; k < group; ++k) value = value * 10 + uint32_t(bytes[i + k] - '0');
        bits->Append(value, int32_t(group * 3 + 1));
      }
      break;
    case kModeAlphanumeric:
      // Two characters as 45 * first + second in 11 bits; a last one in 6.
      for (size_t i = 0; i + 1 < n; i += 2)
        bits->Append(uint32_t(AlphanumericValue(bytes[i]) * 45 + AlphanumericValue(bytes[i + 1])), 11);
      if (n % 2) bits->Append(uint32_t(AlphanumericValue(bytes[n - 1])), 6);
      break;
    case kModeByte:
      for (uint8_t c : bytes) bits->Append(c, 8);
      break;
    case kModeKanji:
      for (size_t i = 0; i + 1 < n; i += 2) bits->Append(uint32_t(KanjiValue(bytes[i], bytes[i + 1])), 13);
      break;
  }
}

// Data codewords: mode, count, data, terminator, zero bits to a boundary, 236/17 pads.
void BuildDataCodewords(std::span<const uint8_t> bytes, const QrOptions& options, const std::vector<Segment>& segments,
                        int32_t version, QrLevel level, uint8_t* codewords) {
  const int32_t capacityBits = DataCodewords(version, level) * 8;
  BitWriter bits(codewords);
  // The header has to match what HeaderBits counted: 4 + 8 bits for ECI, 4 for FNC1. Encode limits
  // eci to 127, so the designator's top bit is 0, which marks the one-codeword form.
  if (options.eci > 0) {
    bits.Append(uint32_t(kEciIndicator), 4);
    bits.Append(uint32_t(options.eci), 8);
  }
  if (options.fnc1First) bits.Append(uint32_t(kFnc1FirstIndicator), 4);
  for (const Segment& segment : segments) {
    bits.Append(uint32_t(ModeIndicator(segment.mode)), 4);
    bits.Append(uint32_t(segment.characters), CharacterCountBits(segment.mode, version));
    AppendSegmentData(bytes.subspan(segment.start, segment.length), segment.mode, &bits);
  }
  NOX_VERIFY(bits.Bits() <= capacityBits);  // the version was chosen to hold the segments
  // Capacity is a whole number of codewords, so with 4 bits or fewer left the zero fill on the
  // next line reaches the end by itself and serves as the shortened terminator.
  if (capacityBits - bits.Bits() >= 5) bits.Append(0, 4);
  if (bits.Bits() % 8) bits.Append(0, 8 - bits.Bits() % 8);
  // The XOR flips the pad between 0xEC and 0x11. Steps of 8 meet capacityBits exactly because the
  // bit count is already on a codeword boundary.
  for (uint32_t pad = 0xEC; bits.Bits() < capacityBits; pad ^= 0xEC ^ 0x11) bits.Append(pad, 8);
  NOX_VERIFY(bits.Bits() == capacityBits);
}

// The symbol under construction: module values and which modules are function patterns.
class SymbolBuilder {
 public:
  explicit SymbolBuilder(int32_t version) : version_(version), size_(SymbolSize(version)) {
    modules_.Reset(size_, size_);
    isFunction_.assign(modules_.modules.size(), 0);
  }

  void DrawFunctionPatterns() {
    // Drawn first, over the full length of row and column 6; the finders then overwrite the ends,
    // where alternating modules would break their solid outer ring.
    for (int32_t i = 0; i < size_; ++i) {  // timing
      SetFunction(6, i, i % 2 == 0);
      SetFunction(i, 6, i % 2 == 0);
    }
    DrawFinder(3, 3);
    DrawFinder(size_ - 4, 3);
    DrawFinder(3, size_ - 4);
    int32_t centers[kMaxAlignmentCenters];
    const int32_t n = AlignmentCenters(version_, centers);
    // Pairs up the centres except for the three pairings that fall on finders. Version 7 has
    // centres 6, 22 and 38: nine pairings, six patterns. The bottom right pairing stays, as no
    // finder sits there.
    for (int32_t a = 0; a < n; ++a)
      for (int32_t b = 0; b < n; ++b) {
        const bool finderCorner = (a == 0 && b == 0) || (a == 0 && b == n - 1) || (a == n - 1 && b == 0);
        if (!finderCorner) DrawAlignment(centers[a], centers[b]);
      }
    // Format areas reserved light, the dark module beside the bottom-left finder.
    FormatModule format[kFormatModuleCount];
    FormatModules(size_, format);
    // Marking these as function modules makes PlaceCodewords and the masks go round them;
    // ApplyMask writes the real values once the mask is known.
    for (const FormatModule& f : format) SetFunction(f.x, f.y, false);
    SetFunction(8, size_ - 8, true);
    DrawVersionInformation();
  }

  // Codeword bits, most significant first, up and down the two-module columns from the
  // bottom right, skipping the vertical timing column; remainder bits stay light.
  void PlaceCodewords(const uint8_t* codewords, int32_t count) {
    const int32_t totalBits = count * 8;
    int32_t bit = 0;
    for (int32_t right = size_ - 1; right >= 1; right -= 2) {
      // Column 6 is the timing column, so the pairs shift by one: after 8/7 come 5/4, 3/2 and 1/0.
      if (right == 6) right = 5;
      // size_ - 1 is a multiple of 4, so the first pair goes up and the direction alternates from
      // there, also across the skipped column: in a 21-module symbol 20 and 8 go up, 18 and 5
      // down.
      const bool upward = ((right + 1) & 2) == 0;
      for (int32_t step = 0; step < size_; ++step) {
        const int32_t y = upward ? size_ - 1 - step : step;
        for (int32_t x = right; x >= right - 1; --x) {
          if (IsFunction(x, y)) continue;
          if (bit < totalBits) modules_.Set(x, y, (codewords[bit >> 3] >> (7 - (bit & 7))) & 1);
          ++bit;
        }
      }
    }
    // Every module the function patterns leave is visited once: codeword and remainder bits.
    NOX_VERIFY(bit == totalBits + RemainderBits(version_));
  }

  // Inversion is an XOR in place, so a second call would work on modules already masked; call it
  // once, after PlaceCodewords. Format modules are function modules, untouched by the inversion,
  // and get their bits afterwards, picked by f.bit from the format word.
  void ApplyMask(int32_t mask, QrLevel level) {
    switch (mask) {
      case 0: InvertWhere([](int32_t i, int32_t j) { return (i + j) % 2 == 0; }); break;
      case 1: InvertWhere([](int32_t i, int32_t) { return i % 2 == 0; }); break;
      case 2: InvertWhere([](int32_t, int32_t j) { return j % 3 == 0; }); break;
      case 3: InvertWhere([](int32_t i, int32_t j) { return (i + j) % 3 == 0; }); break;
      default: InvertWhere([mask](int32_t i, int32_t j) { return MaskInverts(mask, i, j); }); break;
    }
    const int32_t word = FormatInformation(level, mask);
    FormatModule format[kFormatModuleCount];
    FormatModules(size_, format);
    for (const FormatModule& f : format) modules_.Set(f.x, f.y, (word >> f.bit) & 1);
  }

  ModuleMatrix& Modules() { return modules_; }

  // Inverts the data modules at row i, column j where inverts(i, j) holds.
  template <typename Condition>
  void InvertWhere(Condition inverts) {
    for (int32_t y = 0; y < size_; ++y) {
      uint8_t* row = modules_.modules.data() + size_t(y) * size_t(size_);
      const uint8_t* function = isFunction_.data() + size_t(y) * size_t(size_);
      for (int32_t x = 0; x < size_; ++x)
        if (!function[x] && inverts(y, x)) row[x] ^= 1;
    }
  }
  const std::vector<uint8_t>& FunctionMap() const { return isFunction_; }

 private:
  bool IsFunction(int32_t x, int32_t y) const { return isFunction_[size_t(y) * size_t(size_) + size_t(x)] != 0; }
  void SetFunction(int32_t x, int32_t y, bool dark) {
    modules_.Set(x, y, dark);
    isFunction_[size_t(y) * size_t(size_) + size_t(x)] = 1;
  }

  // 7 x 7 finder with its light separator, clipped at the symbol's edge.
  void DrawFinder(int32_t cx, int32_t cy) {
    // The ring is the larger of the two distances from the centre: 0, 1 and 3 are dark, 2 is light
    // and 4 is the separator. With the centre 3 modules from the edge, ring 4 falls outside on two
    // sides, hence the clipping.
    for (int32_t dy = -4; dy <= 4; ++dy)
      for (int32_t dx = -4; dx <= 4; ++dx) {
        const int32_t x = cx + dx, y = cy + dy;
        if (x < 0 || y < 0 || x >= size_ || y >= size_) continue;
        const int32_t ring = std::max(std::abs(dx), std::abs(dy));
        SetFunction(x, y, ring != 2 && ring != 4);
      }
  }

  void DrawAlignment(int32_t cx, int32_t cy) {
    for (int32_t dy = -2; dy <= 2; ++dy)
      for (int32_t dx = -2; dx <= 2; ++dx) SetFunction(cx + dx, cy + dy, std::max(std::abs(dx), std::abs(dy)) != 1);
  }

  // Versions 7 and up: 18 bits in a 6 x 3 block above the bottom-left finder and its
  // transpose left of the top-right finder.
  void DrawVersionInformation() {
    if (version_ < 7) return;
    const int32_t word = VersionInformation(version_);
    for (int32_t bit = 0; bit < 18; ++bit) {
      const bool dark = (word >> bit) & 1;
      // In version 7, with a side of 45, bit 7 gives a = 34 + 1 and b = 2: module (35, 2) and its
      // mirror (2, 35).
      const int32_t a = size_ - 11 + bit % 3;
      const int32_t b = bit / 3;
      SetFunction(a, b, dark);
      SetFunction(b, a, dark);
    }
  }

  int32_t version_;
  int32_t size_;
  ModuleMatrix modules_;
  std::vector<uint8_t> isFunction_;
};

}  // namespace

MatrixResult InterleaveBlocks(std::span<const uint8_t> data, int32_t version, QrLevel level,
                              const ReedSolomonEncoder& rs, std::span<uint8_t> final) {
  const int32_t blocks = BlockCount(version, level);
  const int32_t ecLength = EcCodewordsPerBlock(version, level);
  const int32_t total = TotalCodewords(version);
  // The remainder of total / blocks makes the last blocks one data codeword longer. Version 5 at
  // level Q has 134 codewords in 4 blocks with 18 check codewords each: 2 short blocks of 15 data
  // codewords and 2 long ones of 16, 62 in all.
  const int32_t shortBlocks = blocks - total % blocks;
  const int32_t shortData = total / blocks - ecLength;
  NOX_VERIFY(data.size() == size_t(DataCodewords(version, level)) && final.size() == size_t(total));
  NOX_VERIFY(DataCodewords(version, level) == blocks * shortData + (blocks - shortBlocks));

  std::array<uint8_t, kMaxCodewords> ec{};  // blocks x ecLength, block by block
  int32_t offset = 0;
  for (int32_t b = 0; b < blocks; ++b) {
    const int32_t length = shortData + (b < shortBlocks ? 0 : 1);
    if (!rs.Encode(data.subspan(size_t(offset), size_t(length)),
                   std::span<uint8_t>(ec.data() + size_t(b) * size_t(ecLength), size_t(ecLength))))
      return kMatrixCreateFailed;
    offset += length;
  }
  int32_t out = 0;
  // Takes codeword i of each block in turn. The bound includes shortData to fetch the extra
  // codeword of the longer blocks: with lengths 15 and 16, i = 15 skips the short blocks.
  for (int32_t i = 0; i <= shortData; ++i) {
    int32_t start = 0;
    for (int32_t b = 0; b < blocks; ++b) {
      const int32_t length = shortData + (b < shortBlocks ? 0 : 1);
      if (i < length) final[size_t(out++)] = data[size_t(start + i)];
      start += length;
    }
  }
  for (int32_t i = 0; i < ecLength; ++i)
    for (int32_t b = 0; b < blocks; ++b) final[size_t(out++)] = ec[size_t(b) * size_t(ecLength) + size_t(i)];
  NOX_VERIFY(out == total);
  return kMatrixOk;
}

namespace {

// Shift JIS bytes as runs of Kanji mode characters and runs of ASCII bytes (byte mode);
// false when a byte is neither.
bool SplitKanjiAndAscii(std::span<const uint8_t> bytes, std::vector<Segment>* segments) {
  segments->clear();
  for (size_t i = 0; i < bytes.size();) {
    // Bytes from 0x80 up have to start a valid pair; a single-byte katakana such as 0xB1 fails the
    // whole split. The hex bytes 41 42 93 5F 43 give a byte run of 2, a Kanji run of 1 character
    // in 2 bytes and a byte run of 1. Empty input also ends in false.
    const bool ascii = bytes[i] < 0x80;
    if (!ascii && (i + 1 >= bytes.size() || KanjiValue(bytes[i], bytes[i + 1]) < 0)) return false;
    const QrMode mode = ascii ? kModeByte : kModeKanji;
    if (segments->empty() || segments->back().mode != mode) segments->push_back(Segment{mode, i, 0, 0});
    const size_t width = ascii ? 1 : 2;
    segments->back().length += width;
    segments->back().characters += 1;
    i += width;
  }
  return !segments->empty();
}

}  // namespace

bool HoldsKanjiAndAscii(std::span<const uint8_t> shiftJis) {
  std::vector<Segment> segments;
  return SplitKanjiAndAscii(shiftJis, &segments) &&
         std::any_of(segments.begin(), segments.end(), [](const Segment& s) { return s.mode == kModeKanji; });
}

// Leaves out header bits and uses the count fields of the smallest version, so a larger version
// can need more. The hex bytes 41 42 93 5F 43 come to 28 + 25 + 20 = 73 bits. -1 means the bytes
// cannot be split.
int32_t KanjiAndAsciiBits(std::span<const uint8_t> shiftJis) {
  std::vector<Segment> segments;
  if (!SplitKanjiAndAscii(shiftJis, &segments)) return -1;
  int32_t bits = 0;
  for (const Segment& segment : segments)
    bits += 4 + CharacterCountBits(segment.mode, kMinVersion) + SegmentDataBits(segment.mode, segment.characters);
  return bits;
}

namespace {

// The segments of the data: one in the options' mode, or Kanji and ASCII runs.
MatrixResult SegmentsOf(std::span<const uint8_t> bytes, const QrOptions& options, std::vector<Segment>* segments) {
  if (options.asciiBetweenKanji) {
    if (options.mode != kModeKanji) return kMatrixInvalidType;
    return SplitKanjiAndAscii(bytes, segments) ? kMatrixOk : kMatrixInvalidCharacter;
  }
  int32_t characters = 0;
  const MatrixResult check = CountCharacters(bytes, QrMode(options.mode), &characters);
  if (check != kMatrixOk) return check;
  segments->assign(1, Segment{QrMode(options.mode), 0, bytes.size(), characters});
  return kMatrixOk;
}

// The segments and the smallest version that holds them with the options' header.
MatrixResult ChooseVersion(std::span<const uint8_t> bytes, const QrOptions& options, std::vector<Segment>* segments,
                           int32_t* version) {
  const MatrixResult check = SegmentsOf(bytes, options, segments);
  if (check != kMatrixOk) return check;
  const QrLevel level = QrLevel(options.level > kLevelH ? kLevelH : options.level);
  const int32_t headerBits = HeaderBits(options);
  // Goes upward, so the first hit is the smallest. When none fits, *version is left one past
  // kMaxVersion; callers have to go by the result code, as SmallestVersion does when it returns 0.
  for (*version = kMinVersion; *version <= kMaxVersion; ++*version)
    if (Fits(*version, level, *segments, headerBits)) return kMatrixOk;
  return kMatrixQrTooLong;
}

}  // namespace

int32_t SmallestVersion(std::span<const uint8_t> bytes, const QrOptions& options) {
  if (options.mode < kModeNumeric || options.mode > kModeKanji || options.level < 0) return 0;
  std::vector<Segment> segments;
  int32_t version = 0;
  return ChooseVersion(bytes, options, &segments, &version) == kMatrixOk ? version : 0;
}

// Bytes become segments, data codewords, interleaved codewords and then modules. The symbol is not
// written before the blocks have succeeded, so a failed call leaves it unchanged.
MatrixResult Encode(std::span<const uint8_t> bytes, const QrOptions& options, QrSymbol* symbol) {
  if (symbol == nullptr) return kMatrixInvalidParameters;
  if (options.mode < kModeNumeric || options.mode > kModeKanji) return kMatrixInvalidType;
  if (options.level < 0 || options.eci < 0 || options.eci > 127) return kMatrixInvalidParameters;
  const QrLevel level = QrLevel(options.level > kLevelH ? kLevelH : options.level);

  std::vector<Segment> segments;
  int32_t version = 0;
  const MatrixResult chosen = ChooseVersion(bytes, options, &segments, &version);
  if (chosen != kMatrixOk) return chosen;

  std::array<uint8_t, kMaxCodewords> data{};
  std::array<uint8_t, kMaxCodewords> final{};
  BuildDataCodewords(bytes, options, segments, version, level, data.data());
  const std::span<const uint8_t> dataCodewords(data.data(), size_t(DataCodewords(version, level)));
  const std::span<uint8_t> finalCodewords(final.data(), size_t(TotalCodewords(version)));
  const ReedSolomonEncoder& rs = ReedSolomonEncoder::For(GaloisField::Qr(), EcCodewordsPerBlock(version, level), 0);
  const MatrixResult blocks = InterleaveBlocks(dataCodewords, version, level, rs, finalCodewords);
  if (blocks != kMatrixOk) return blocks;

  SymbolBuilder builder(version);
  // The order matters: function patterns mark the modules PlaceCodewords has to skip, ChooseMask
  // is given the still unmasked symbol, and ApplyMask then inverts it once, before the matrix is
  // moved out of the builder.
  builder.DrawFunctionPatterns();
  builder.PlaceCodewords(final.data(), TotalCodewords(version));

  int32_t mask = options.forcedMask;
  // Cleared for a forced mask too, which bypasses ChooseMask and so reports zero scores. A
  // forcedMask outside 0 to 7 asks for the automatic choice.
  for (int32_t& s : symbol->scores) s = 0;
  if (mask < 0 || mask > 7) mask = ChooseMask(builder.Modules(), builder.FunctionMap(), level, symbol->scores);
  builder.ApplyMask(mask, level);

  symbol->version = version;
  symbol->mask = mask;
  symbol->modules = std::move(builder.Modules());
  return kMatrixOk;
}

}  // namespace matrix::qr
