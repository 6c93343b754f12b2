/*
 * Turns a run of bytes into PDF417 codewords by one of three compactions, picked in Pdf417Compact,
 * and appends them to the caller's vector. Length and, for digits, content are checked before the
 * first codeword is written, so a refusal leaves the vector as it was. The text path is a state
 * machine: TextEncoder looks a byte up in kTextTable, writes the latch or shift its current
 * sub-mode needs, then the value, and ValuePairs joins values two by two. Byte and numeric
 * compaction convert groups of bytes or digits to base 900 instead.
 */
#include "barcode/matrix/pdf417/pdf417_compaction.h"

#include <array>
#include <string_view>

namespace matrix::pdf417 {

namespace {

// ---- Text compaction -------------------------------------------------------------------

enum class TextClass : uint8_t { Other, Space, Upper, Lower, Mixed, Punctuation };
enum class SubMode { Alpha, Lower, Mixed, Punctuation };

// Sub-mode values of ISO/IEC 15438 text compaction.
constexpr int kSpace = 26;
// A number's meaning depends on the sub-mode: 28 latches to Mixed from Alpha and Lower but to
// Alpha from Mixed, so mode_ must follow every latch written.
constexpr int kAlphaToLower = 27, kAlphaToMixed = 28, kAlphaShiftPunctuation = 29;
constexpr int kLowerShiftAlpha = 27, kLowerToMixed = 28, kLowerShiftPunctuation = 29;
constexpr int kMixedToPunctuation = 25, kMixedToLower = 27, kMixedToAlpha = 28, kMixedShiftPunctuation = 29;
constexpr int kPunctuationToAlpha = 29;

// A character's position is its value, so the order is fixed. These 25 characters take 0 to 24,
// leaving 25 for the latch to Punctuation; the 29 below take 0 to 28, leaving 29 for the latch to
// Alpha.
constexpr std::string_view kMixedCharacters = "0123456789&\r\t,:#-.$/+%*=^";
constexpr std::string_view kPunctuationCharacters = ";<>@[\\]_`~!\r\t,:\n-.$/\"|*()?{}'";

struct TextEntry {
  TextClass textClass = TextClass::Other;
  uint8_t value = 0;
};

// A byte belongs to the first of Alpha, Lower, Mixed, Punctuation that holds it.
constexpr std::array<TextEntry, 256> BuildTextTable() {
  std::array<TextEntry, 256> table{};
  // Punctuation goes in first so that Mixed overwrites the characters both hold: a comma ends up
  // as Mixed, value 13.
  for (size_t i = kPunctuationCharacters.size(); i-- > 0;) {
    table[uint8_t(kPunctuationCharacters[i])] = {TextClass::Punctuation, uint8_t(i)};
  }
  for (size_t i = kMixedCharacters.size(); i-- > 0;) {
    table[uint8_t(kMixedCharacters[i])] = {TextClass::Mixed, uint8_t(i)};
  }
  for (int c = 0; c < 26; ++c) {
    table[size_t('a' + c)] = {TextClass::Lower, uint8_t(c)};
    table[size_t('A' + c)] = {TextClass::Upper, uint8_t(c)};
  }
  table[' '] = {TextClass::Space, kSpace};
  return table;
}
constexpr std::array<TextEntry, 256> kTextTable = BuildTextTable();

// Joins sub-mode values in pairs (first * 30 + second) into codewords.
class ValuePairs {
 public:
  explicit ValuePairs(std::vector<uint16_t>& out) : out_(out) {}
  // The first value of a pair waits in pending_: P and D, 15 and 3, give 15 * 30 + 3 = 453. A
  // value left pending is never written, so callers pad an odd count.
  void Add(int value) {
    if (pending_ < 0) {
      pending_ = value;
    } else {
      out_.push_back(uint16_t(pending_ * 30 + value));
      pending_ = -1;
    }
  }
  bool Odd() const { return pending_ >= 0; }
  // Bypasses the pairing, so no value may be pending, or it would come out after this codeword.
  void AddCodeword(uint16_t codeword) { out_.push_back(codeword); }

 private:
  std::vector<uint16_t>& out_;
  int pending_ = -1;
};

class TextEncoder {
 public:
  TextEncoder(std::span<const uint8_t> bytes, std::vector<uint16_t>& out) : bytes_(bytes), values_(out) {}

  // "Ab1" gives the values 0, 27, 1, 28, 1 and a pad of 29, hence the codewords 27, 58 and 59.
  // Needs at least one byte, as ChooseStart reads the first.
  void Run() {
    ChooseStart();
    for (size_t i = 0; i < bytes_.size(); ++i) Encode(i);
    if (values_.Odd()) values_.Add(kAlphaShiftPunctuation);
  }

 private:
  TextClass ClassAt(size_t i) const { return kTextTable[bytes_[i]].textClass; }

  // The end of the text counts as a Punctuation character, and so does a space.
  bool NextIsPunctuation(size_t i) const {
    if (i + 1 >= bytes_.size()) return true;
    const TextClass next = ClassAt(i + 1);
    return next == TextClass::Punctuation || next == TextClass::Space;
  }
  // The end of the text counts as neither.
  bool NextIsLowerOrSpace(size_t i) const {
    if (i + 1 >= bytes_.size()) return false;
    const TextClass next = ClassAt(i + 1);
    return next == TextClass::Lower || next == TextClass::Space;
  }

  // From the first two bytes; a missing second byte belongs to every sub-mode.
  void ChooseStart() {
    const TextClass first = ClassAt(0);
    const bool single = bytes_.size() < 2;
    const TextClass second = single ? TextClass::Other : ClassAt(1);
    auto both = [&](TextClass wanted) {
      auto holds = [&](TextClass c) { return c == wanted || c == TextClass::Space; };
      return holds(first) && (single || holds(second));
    };
    // Space fits all three tests, so their order decides for two spaces: Lower. Latching here puts
    // the latch ahead of a leading space: " a" starts 27, 26, 0.
    if (both(TextClass::Lower)) {
      values_.Add(kAlphaToLower);
      mode_ = SubMode::Lower;
    } else if (both(TextClass::Mixed)) {
      values_.Add(kAlphaToMixed);
      mode_ = SubMode::Mixed;
    } else if (both(TextClass::Punctuation)) {
      values_.Add(kAlphaToMixed);
      values_.Add(kMixedToPunctuation);
      mode_ = SubMode::Punctuation;
    }
  }

  void Encode(size_t i) {
    const TextEntry entry = kTextTable[bytes_[i]];
    // The handlers write only latches and shifts, and the value follows after the switch.
    // ShiftByte writes the byte itself, so Other returns.
    switch (entry.textClass) {
      case TextClass::Space: EncodeSpace(); break;
      case TextClass::Upper: EncodeUpper(i); break;
      case TextClass::Lower: EncodeLower(); break;
      case TextClass::Mixed: EncodeMixed(); break;
      case TextClass::Punctuation: EncodePunctuation(i); break;
      case TextClass::Other: ShiftByte(bytes_[i]); return;
    }
    values_.Add(entry.value);
  }

  void EncodeSpace() {
    if (mode_ == SubMode::Punctuation) {
      values_.Add(kPunctuationToAlpha);
      mode_ = SubMode::Alpha;
    }
  }

  void EncodeUpper(size_t i) {
    switch (mode_) {
      case SubMode::Alpha: break;
      case SubMode::Lower:
        // A lone capital, as in "aBc", is shifted at the cost of one value and Lower stays in
        // force. Otherwise Alpha is latched through Mixed at two values, since Lower has no direct
        // latch; a capital that ends the text takes this way too.
        if (NextIsLowerOrSpace(i)) {
          values_.Add(kLowerShiftAlpha);
        } else {
          values_.Add(kLowerToMixed);
          values_.Add(kMixedToAlpha);
          mode_ = SubMode::Alpha;
        }
        break;
      case SubMode::Mixed:
        values_.Add(kMixedToAlpha);
        mode_ = SubMode::Alpha;
        break;
      case SubMode::Punctuation:
        values_.Add(kPunctuationToAlpha);
        mode_ = SubMode::Alpha;
        break;
    }
  }

  void EncodeLower() {
    switch (mode_) {
      case SubMode::Alpha: values_.Add(kAlphaToLower); break;
      case SubMode::Lower: return;
      case SubMode::Mixed: values_.Add(kMixedToLower); break;
      // The only latch out of Punctuation leads to Alpha, so Lower takes two steps.
      case SubMode::Punctuation:
        values_.Add(kPunctuationToAlpha);
        values_.Add(kAlphaToLower);
        break;
    }
    mode_ = SubMode::Lower;
  }

  void EncodeMixed() {
    switch (mode_) {
      case SubMode::Alpha: values_.Add(kAlphaToMixed); break;
      case SubMode::Lower: values_.Add(kLowerToMixed); break;
      case SubMode::Mixed: return;
      case SubMode::Punctuation:
        values_.Add(kPunctuationToAlpha);
        values_.Add(kAlphaToMixed);
        break;
    }
    mode_ = SubMode::Mixed;
  }

  void EncodePunctuation(size_t i) {
    if (mode_ == SubMode::Punctuation) return;
    // The shift covers one character and leaves mode_ alone. A comma counts as Mixed here, not
    // Punctuation, so "A;," gives 0, 29, 0, 28, 13.
    if (!NextIsPunctuation(i)) {
      values_.Add(kAlphaShiftPunctuation);  // 29 shifts to Punctuation from Alpha, Lower and Mixed
      return;
    }
    if (mode_ != SubMode::Mixed) values_.Add(mode_ == SubMode::Alpha ? kAlphaToMixed : kLowerToMixed);
    values_.Add(kMixedToPunctuation);
    mode_ = SubMode::Punctuation;
  }

  // A byte no sub-mode holds: back to Alpha on a whole pair, then 913 and the byte.
  void ShiftByte(uint8_t byte) {
    // The pair must be whole before AddCodeword. For "a" and byte 233 the values 27, 0, 28, 28
    // make 810 and 868, then 913 and 233 follow.
    switch (mode_) {
      case SubMode::Alpha:
        if (values_.Odd()) values_.Add(kAlphaShiftPunctuation);
        break;
      case SubMode::Lower:
        // Back to Alpha through Mixed; an odd count is then padded with 29 as in Alpha.
        // (A shift to Alpha as the pad would apply the shift to the latch after it, which
        // decoders do not read as a latch.)
        values_.Add(kLowerToMixed);
        values_.Add(kMixedToAlpha);
        if (values_.Odd()) values_.Add(kAlphaShiftPunctuation);
        break;
      case SubMode::Mixed:
        values_.Add(kMixedToAlpha);
        if (values_.Odd()) values_.Add(kAlphaShiftPunctuation);
        break;
      case SubMode::Punctuation:
        values_.Add(kPunctuationToAlpha);
        if (values_.Odd()) values_.Add(kAlphaShiftPunctuation);
        break;
    }
    values_.AddCodeword(kPdf417ShiftByte);
    values_.AddCodeword(byte);
    mode_ = SubMode::Alpha;
  }

  std::span<const uint8_t> bytes_;
  ValuePairs values_;
  SubMode mode_ = SubMode::Alpha;
};

static_assert(kLowerShiftPunctuation == kAlphaShiftPunctuation && kMixedShiftPunctuation == kAlphaShiftPunctuation);

// ---- Numeric compaction ----------------------------------------------------------------

constexpr size_t kDigitsPerGroup = 44;

// A group of digits with a leading 1, as base-900 codewords, most significant first.
void AppendNumericGroup(std::span<const uint8_t> digits, std::vector<uint16_t>& out) {
  std::array<uint16_t, 16> limbs{};  // little-endian base 900; 10^45 < 900^16
  size_t used = 1;
  // The leading 1 keeps leading zeros: "012" becomes 1012, codewords 1 and 112, while "12" becomes
  // 112, a single codeword.
  limbs[0] = 1;
  for (uint8_t digit : digits) {
    uint32_t carry = uint32_t(digit - '0');
    for (size_t k = 0; k < used; ++k) {
      const uint32_t t = uint32_t(limbs[k]) * 10 + carry;
      limbs[k] = uint16_t(t % 900);
      carry = t / 900;
    }
    // A limb yields at most 899 * 10 + 9 = 8999, so the carry is at most 9 and one new limb is
    // enough.
    if (carry != 0) limbs[used++] = uint16_t(carry);
  }
  for (size_t k = used; k-- > 0;) out.push_back(limbs[k]);
}

}  // namespace

MatrixResult Pdf417TextCompaction(std::span<const uint8_t> bytes, std::vector<uint16_t>& out) {
  if (bytes.empty() || bytes.size() > size_t(kPdf417MaxTextBytes)) return kMatrixInvalidDataLength;
  TextEncoder(bytes, out).Run();
  return kMatrixOk;
}

MatrixResult Pdf417ByteCompaction(std::span<const uint8_t> bytes, std::vector<uint16_t>& out) {
  if (bytes.empty() || bytes.size() > size_t(kPdf417MaxTextBytes)) return kMatrixInvalidDataLength;
  // The latch tells the reader whether single bytes follow the groups of six. Ten bytes take the
  // plain latch, five codewords for the first six and four for the rest.
  out.push_back(bytes.size() % 6 == 0 ? kPdf417LatchByteSix : kPdf417LatchByte);
  size_t i = 0;
  for (; i + 6 <= bytes.size(); i += 6) {
    uint64_t value = 0;
    for (size_t k = 0; k < 6; ++k) value = (value << 8) | bytes[i + k];
    uint16_t digits[5];
    // Six bytes fit, as 256^6 is below 900^5. Remainders come lowest first, so the digits fill
    // from the back: a value of 1025 gives 0, 0, 0, 1, 125.
    for (int k = 4; k >= 0; --k) {
      digits[k] = uint16_t(value % 900);
      value /= 900;
    }
    out.insert(out.end(), digits, digits + 5);
  }
  for (; i < bytes.size(); ++i) out.push_back(bytes[i]);
  return kMatrixOk;
}

MatrixResult Pdf417NumericCompaction(std::span<const uint8_t> bytes, std::vector<uint16_t>& out) {
  if (bytes.empty() || bytes.size() > size_t(kPdf417MaxNumericDigits)) return kMatrixInvalidDataLength;
  // Checked in full before the latch goes out, because AppendNumericGroup subtracts '0' unchecked.
  for (uint8_t b : bytes) {
    if (b < '0' || b > '9') return kMatrixInvalidCharacter;
  }
  out.push_back(kPdf417LatchNumeric);
  // Every group gets its own leading 1, the short last one too: 50 digits split into 44 and 6,
  // giving 15 and 3 codewords after the latch.
  for (size_t i = 0; i < bytes.size(); i += kDigitsPerGroup) {
    AppendNumericGroup(bytes.subspan(i, std::min(kDigitsPerGroup, bytes.size() - i)), out);
  }
  return kMatrixOk;
}

MatrixResult Pdf417Compact(int compaction, std::span<const uint8_t> bytes, std::vector<uint16_t>& out) {
  switch (compaction) {
    case kPdf417ByteCompaction: return Pdf417ByteCompaction(bytes, out);
    case kPdf417NumericCompaction: return Pdf417NumericCompaction(bytes, out);
    // An unknown compaction is not refused but handled as text.
    default: return Pdf417TextCompaction(bytes, out);
  }
}

}  // namespace matrix::pdf417
