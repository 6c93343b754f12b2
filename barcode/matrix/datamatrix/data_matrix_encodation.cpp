/*
 * Turns message bytes into Data Matrix data codewords, switching between six encodation schemes to
 * keep them few. EncodeData writes any header codewords, runs the Encoder over the text and picks
 * the symbol size from the resulting length. The Encoder is a state machine whose steps consume
 * input or change scheme; in automatic mode LookAhead compares what the coming bytes would cost in
 * each scheme. Unfinished groups wait in small buffers until they can be packed, and leaving a
 * triplet scheme may hand characters back by moving the position backwards. AppendPads is a
 * separate step that needs the capacity of the chosen size.
 */
#include "barcode/matrix/datamatrix/data_matrix_encodation.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "barcode/matrix/common/matrix_result.h"
#include "barcode/matrix/datamatrix/message_macros.h"

namespace matrix::datamatrix {

namespace {

constexpr uint8_t kLatchC40 = 230;
constexpr uint8_t kLatchBase256 = 231;
constexpr uint8_t kFnc1 = 232;
constexpr uint8_t kGroupSeparator = 29;
constexpr uint8_t kUpperShift = 235;
constexpr uint8_t kMacro05 = 236;
constexpr uint8_t kMacro06 = 237;
constexpr uint8_t kLatchX12 = 238;
constexpr uint8_t kLatchText = 239;
constexpr uint8_t kLatchEdifact = 240;
constexpr uint8_t kEci = 241;
constexpr uint8_t kUnlatchTriplets = 254;
constexpr uint8_t kEdifactUnlatch = 31;
constexpr uint8_t kEdifactUnlatchByte = kEdifactUnlatch << 2;  // 011111 00

constexpr bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }
constexpr bool IsExtended(uint8_t c) { return c >= 128; }
constexpr bool IsC40Native(uint8_t c) { return c == ' ' || IsDigit(c) || (c >= 'A' && c <= 'Z'); }
constexpr bool IsTextNative(uint8_t c) { return c == ' ' || IsDigit(c) || (c >= 'a' && c <= 'z'); }
constexpr bool IsX12Terminator(uint8_t c) { return c == '\r' || c == '*' || c == '>'; }
constexpr bool IsX12(uint8_t c) { return IsX12Terminator(c) || IsC40Native(c); }
// Stops at 94 because only the low six bits are kept: 95 would become 31, the unlatch value.
constexpr bool IsEdifact(uint8_t c) { return c >= 32 && c <= 94; }

// ---- The look-ahead test, counted in twelfths of a codeword so that it is exact ----

constexpr int32_t kUnit = 12;
int32_t CeilUnits(int32_t count) { return (count + kUnit - 1) / kUnit * kUnit; }

// Settles a tie between C40 and X12: true if a terminator turns up before any byte X12 lacks.
// Running out of data counts as false.
bool X12TerminatorComesFirst(std::span<const uint8_t> bytes, size_t position) {
  for (size_t k = position; k < bytes.size(); ++k) {
    if (IsX12Terminator(bytes[k])) return true;
    if (!IsX12(bytes[k])) return false;
  }
  return false;
}

int32_t MinOf(const int32_t* counts, Scheme except1, Scheme except2) {
  int32_t m = INT32_MAX;
  for (int32_t s = 0; s < 6; ++s)
    if (s != except1 && s != except2) m = std::min(m, counts[s]);
  return m;
}

// The two smallest counts and the scheme of the first: the smallest of all but one
// scheme without a pass over the others for each.
struct SmallestCounts {
  int32_t first = INT32_MAX, second = INT32_MAX;
  int32_t of = -1;

  // An equal count goes into second, so Except stays right on ties: if the two smallest counts are
  // both 12, it gives 12 for every scheme.
  explicit SmallestCounts(const int32_t* counts) {
    for (int32_t s = 0; s < 6; ++s) {
      if (counts[s] < first) {
        second = first, first = counts[s], of = s;
      } else if (counts[s] < second) {
        second = counts[s];
      }
    }
  }
  int32_t Except(Scheme scheme) const { return of == scheme ? second : first; }
};

// What one byte adds to the counts of the look-ahead, looked up once instead of tested
// for every scheme; ascii: 0 a digit, 1 a plain character, 2 an extended one.
struct ByteCosts {
  uint8_t ascii, c40, text, x12, edifact;
};

constexpr std::array<ByteCosts, 256> MakeByteCosts() {
  std::array<ByteCosts, 256> costs{};
  for (int32_t k = 0; k < 256; ++k) {
    const uint8_t c = uint8_t(k);
    const bool extended = IsExtended(c);
    // A C40 or Text value costs 8 twelfths, since three values fill two codewords; shifted
    // characters take two values (16) and extended ones are counted as four (32). An EDIFACT
    // character costs 9, as four fill three codewords. The largest X12 and EDIFACT figures are for
    // characters those schemes lack, which makes them dear without ruling them out.
    costs[size_t(k)] = ByteCosts{uint8_t(IsDigit(c) ? 0 : (extended ? 2 : 1)),
                                 uint8_t(IsC40Native(c) ? 8 : (extended ? 32 : 16)),
                                 uint8_t(IsTextNative(c) ? 8 : (extended ? 32 : 16)),
                                 uint8_t(IsX12(c) ? 8 : (extended ? 52 : 40)),
                                 uint8_t(IsEdifact(c) ? 9 : (extended ? 51 : 39))};
  }
  return costs;
}
constexpr std::array<ByteCosts, 256> kByteCosts = MakeByteCosts();

}  // namespace

// Adds up the cost of coding from position in each scheme and returns once one is clearly ahead.
// The scheme returned may still lack a coming byte, so the steps check each one themselves.
Scheme LookAhead(std::span<const uint8_t> bytes, size_t position, Scheme current) {
  int32_t n[6];
  if (current == kAscii) {
    const int32_t start[6] = {0, 12, 12, 12, 12, 15};
    std::memcpy(n, start, sizeof(n));
  } else {
    // Away from ASCII, returning to it is charged one codeword and any other scheme two, for
    // leaving and latching; staying costs nothing.
    const int32_t start[6] = {12, 24, 24, 24, 24, 27};
    std::memcpy(n, start, sizeof(n));
    n[current] = 0;
  }
  for (size_t processed = 0;; ++processed) {
    if (position + processed >= bytes.size()) {
      for (int32_t& c : n) c = CeilUnits(c);
      n[kAscii] = std::min(n[kAscii], 10000 * kUnit);
      const SmallestCounts smallest(n);
      // Counts are whole codewords here, and ASCII wins ties. The others need a strict lead, and
      // C40 is what remains when none has it.
      if (n[kAscii] <= smallest.Except(kAscii)) return kAscii;
      for (Scheme s : {kBase256, kEdifact, kText, kX12})
        if (n[s] < smallest.Except(s)) return s;
      return kC40;
    }
    const ByteCosts& cost = kByteCosts[bytes[position + processed]];
    if (cost.ascii == 0) {
      n[kAscii] += 6;
    } else {
      // A lone digit fills a codeword, so a half is rounded up first: from 0, the text 1A brings
      // the count to 6, then 12 + 12 = 24.
      n[kAscii] = CeilUnits(n[kAscii]) + (cost.ascii == 2 ? 24 : 12);
    }
    n[kC40] += cost.c40;
    n[kText] += cost.text;
    n[kX12] += cost.x12;
    n[kEdifact] += cost.edifact;
    n[kBase256] += 12;
    if (processed + 1 < 4) continue;
    const SmallestCounts smallest(n);
    // In mid-data a scheme generally has to lead by a whole codeword, so that a small gain causes
    // no switch; otherwise another byte is read, at the latest until the data ends.
    if (n[kAscii] + kUnit <= smallest.Except(kAscii)) return kAscii;
    if (n[kBase256] + kUnit <= n[kAscii] || n[kBase256] + kUnit < MinOf(n, kBase256, kAscii)) return kBase256;
    if (n[kEdifact] + kUnit < smallest.Except(kEdifact)) return kEdifact;
    if (n[kText] + kUnit < smallest.Except(kText)) return kText;
    if (n[kX12] + kUnit < smallest.Except(kX12)) return kX12;
    // X12 is left out because it costs the same as C40 on the characters native to both; the two
    // are then compared directly. While X12 is the cheaper, the loop goes on.
    if (n[kC40] + kUnit < MinOf(n, kC40, kX12)) {
      if (n[kC40] < n[kX12]) return kC40;
      if (n[kC40] == n[kX12]) return X12TerminatorComesFirst(bytes, position) ? kX12 : kC40;
    }
  }
}

namespace {

// ---- Values of the triplet schemes ----

// Appends the C40, Text or X12 values of one byte; false when X12 lacks it.
bool TripletValues(Scheme scheme, uint8_t c, std::vector<uint8_t>* values) {
  if (scheme == kX12) {
    if (c == '\r') values->push_back(0);
    else if (c == '*') values->push_back(1);
    else if (c == '>') values->push_back(2);
    else if (c == ' ') values->push_back(3);
    else if (IsDigit(c)) values->push_back(uint8_t(c - '0' + 4));
    else if (c >= 'A' && c <= 'Z') values->push_back(uint8_t(c - 'A' + 14));
    else return false;
    return true;
  }
  if (IsExtended(c)) {  // shift 2, upper shift, then the low seven bits
    values->push_back(1);
    values->push_back(30);
    // The rest treats the low seven bits as an ordinary character: 233 becomes 105, the letter i,
    // so Text appends 22 after the 1 and 30, and C40 appends 2 and 9.
    c = uint8_t(c - 128);
  }
  const bool text = scheme == kText;
  const bool basicLetter = text ? (c >= 'a' && c <= 'z') : (c >= 'A' && c <= 'Z');
  const bool otherLetter = text ? (c >= 'A' && c <= 'Z') : (c >= 'a' && c <= 'z');
  if (c == ' ') {
    values->push_back(3);
  } else if (IsDigit(c)) {
    values->push_back(uint8_t(c - '0' + 4));
  } else if (basicLetter) {
    values->push_back(uint8_t((c | 0x20) - 'a' + 14));
  } else if (c < 32) {  // shift 1
    values->push_back(0);
    values->push_back(c);
  } else if (c <= 47) {  // shift 2: ! " # $ % & ' ( ) * + , - . /
    values->push_back(1);
    values->push_back(uint8_t(c - 33));
  } else if (c <= 64) {  // shift 2: : ; < = > ? @
    values->push_back(1);
    values->push_back(uint8_t(c - 58 + 15));
  } else if (c <= 95 && !otherLetter) {  // shift 2: [ \ ] ^ _
    // Capitals in Text are kept out of this branch although they lie below 95: A would give -4
    // here.
    values->push_back(1);
    values->push_back(uint8_t(c - 91 + 22));
  } else if (c == 96) {  // shift 3: `
    values->push_back(2);
    values->push_back(0);
  } else if (otherLetter) {  // shift 3: the other case
    values->push_back(2);
    values->push_back(uint8_t((c | 0x20) - 'a' + 1));
  } else {  // shift 3: { | } ~ DEL
    values->push_back(2);
    values->push_back(uint8_t(c - 123 + 27));
  }
  return true;
}

uint8_t LatchOf(Scheme s) {
  switch (s) {
    case kC40: return kLatchC40;
    case kText: return kLatchText;
    case kX12: return kLatchX12;
    case kEdifact: return kLatchEdifact;
    case kBase256: return kLatchBase256;
    default: return 0;
  }
}

// 255-state randomising of a Base 256 codeword at 1-based position `position`.
uint8_t Randomize255(uint8_t value, size_t position) {
  // Position 2 gives 298 % 255 + 1 = 44, so a value of 250 becomes 294 - 256 = 38.
  const int32_t pseudo = int32_t((149 * position) % 255) + 1;
  return uint8_t((value + pseudo) % 256);
}

// Walks the bytes with pos_ and appends to a vector that may already hold header codewords.
// scheme_ is the scheme in force at that point; asciiUntil_ and switchedAt_ overrule the
// look-ahead. The input bytes and the output vector are not copied and must outlive the object.
class Encoder {
 public:
  // gs1: the data is a GS1 element string, all in ASCII, each GS written as FNC1.
  Encoder(std::span<const uint8_t> bytes, int32_t fixedScheme, const SizeRequest& size, std::vector<uint8_t>* out,
          bool gs1 = false)
      : bytes_(bytes), automatic_(fixedScheme == 0 && !gs1), size_(size), out_(out), gs1_(gs1) {
    // Fixed choices count from 1 and scheme values from 0. GS1 data stays in ASCII whatever was
    // asked for.
    fixed_ = automatic_ || gs1 ? kAscii : Scheme(fixedScheme - 1);
  }

  MatrixResult Run() {
    if (!automatic_ && fixed_ != kAscii) Enter(fixed_);
    while (pos_ < bytes_.size()) {
      MatrixResult result = kMatrixOk;
      switch (scheme_) {
        case kAscii: AsciiStep(); break;
        case kC40:
        case kText:
        case kX12: result = TripletStep(); break;
        case kEdifact: result = EdifactStep(); break;
        case kBase256: Base256Step(); break;
      }
      if (result != kMatrixOk) return result;
      // May move pos_ back to characters of an unfinished triplet; the loop then runs on and
      // encodes them in ASCII.
      if (pos_ >= bytes_.size()) EndOfData();
    }
    return kMatrixOk;
  }

  // The data ended on a whole EDIFACT group: unlatch only where the symbol has room.
  bool EdifactOpenAtEnd() const { return edifactOpenAtEnd_; }

 private:
  // The scheme for the character at pos_. Characters the end rules (or a character a
  // scheme lacked) gave back go in ASCII; right after a switch the new scheme takes at
  // least one character before the test runs again, so two schemes never latch back
  // and forth on one character.
  Scheme Next() const {
    if (pos_ < asciiUntil_) return kAscii;
    if (!automatic_) return fixed_;
    if (pos_ == switchedAt_) return scheme_;
    return LookAhead(bytes_, pos_, scheme_);
  }

  void Enter(Scheme s) {
    switchedAt_ = pos_;
    scheme_ = s;
    if (s == kAscii) return;
    out_->push_back(LatchOf(s));
    // The field begins right after the latch, still without its length; CloseBase256 inserts that
    // once it is known.
    if (s == kBase256) fieldStart_ = out_->size();
  }

  void AsciiCodeword(uint8_t c) {
    if (gs1_ && c == kGroupSeparator) {
      out_->push_back(kFnc1);
    } else if (IsExtended(c)) {
      out_->push_back(kUpperShift);
      out_->push_back(uint8_t(c - 127));
    } else {
      out_->push_back(uint8_t(c + 1));
    }
  }

  void AsciiStep() {
    // Digit pairs are taken before a scheme is asked for, as they share one codeword: 47 gives 130
    // + 47 = 177.
    if (pos_ + 1 < bytes_.size() && IsDigit(bytes_[pos_]) && IsDigit(bytes_[pos_ + 1])) {
      out_->push_back(uint8_t(130 + (bytes_[pos_] - '0') * 10 + (bytes_[pos_ + 1] - '0')));
      pos_ += 2;
      return;
    }
    const Scheme next = Next();
    if (next != kAscii) {
      Enter(next);
      return;
    }
    AsciiCodeword(bytes_[pos_++]);
  }

  // ---- C40, Text, X12 ----

  void FlushTriplets() {
    size_t i = 0;
    for (; i + 3 <= values_.size(); i += 3) {
      // ABC in C40 is 14, 15, 16 and gives 22400 + 600 + 16 + 1 = 23017, written as 89 and 233.
      // The largest triplet, 39, 39, 39, gives 64000 and still fits 16 bits.
      const int32_t v = 1600 * values_[i] + 40 * values_[i + 1] + values_[i + 2] + 1;
      out_->push_back(uint8_t(v >> 8));
      out_->push_back(uint8_t(v & 0xFF));
    }
    values_.erase(values_.begin(), values_.begin() + ptrdiff_t(i));
    charStarts_.clear();
  }

  // Gives the characters of the unfinished triplet back, to be encoded in ASCII.
  void BackUpToTriplet(bool mayPad) {
    // Removes whole characters, not single values. With padding allowed only a remainder of one is
    // undone: two lower-case letters in C40 make four values, so the second goes back and the
    // first keeps its two. In X12 a remainder of two is undone as well.
    while (!charStarts_.empty() && (values_.size() % 3 == 1 || (!mayPad && values_.size() % 3 == 2))) {
      values_.resize(charStarts_.back());
      charStarts_.pop_back();
      --pos_;
    }
  }

  void LeaveTriplets() {
    switchedAt_ = pos_;
    BackUpToTriplet(scheme_ != kX12);
    if (values_.size() % 3 == 2) values_.push_back(0);  // shift 1 completes the triplet
    FlushTriplets();
    out_->push_back(kUnlatchTriplets);
    scheme_ = kAscii;
  }

  MatrixResult TripletStep() {
    // The scheme is reconsidered only with no values pending, since an unlatch has to follow a
    // whole triplet.
    if (values_.empty()) {
      if (bytes_.size() - pos_ == 1) {  // one character left: it goes in ASCII
        out_->push_back(kUnlatchTriplets);
        scheme_ = kAscii;
        asciiUntil_ = bytes_.size();
        return kMatrixOk;
      }
      const Scheme next = Next();
      if (next != scheme_) {
        out_->push_back(kUnlatchTriplets);
        scheme_ = kAscii;
        Enter(next);
        return kMatrixOk;
      }
    }
    const size_t start = values_.size();
    if (!TripletValues(scheme_, bytes_[pos_], &values_)) {
      if (!automatic_) return kMatrixInvalidCharacter;
      // LeaveTriplets can move pos_ back, so the position is saved first and everything through
      // the lacking character goes in ASCII. With D pending in X12 and e next, both do.
      const size_t lacking = pos_;
      LeaveTriplets();
      asciiUntil_ = lacking + 1;
      return kMatrixOk;
    }
    charStarts_.push_back(start);
    ++pos_;
    // Shifted characters can straddle triplets, so the count may pass three before it comes out
    // even: three lower-case letters in C40 make 2, 4, then 6 values.
    if (values_.size() >= 3 && values_.size() % 3 == 0) FlushTriplets();
    return kMatrixOk;
  }

  // ---- EDIFACT ----

  void FlushEdifact(bool ending) {
    if (ending) edifact_.push_back(kEdifactUnlatch);
    uint32_t bits = 0;
    // Missing values count as zero bits. ABCD gives 1, 2, 3, 4 and the codewords 4, 32, 196.
    for (size_t i = 0; i < 4; ++i) bits = (bits << 6) | (i < edifact_.size() ? edifact_[i] : 0);
    // At the end only the codewords the values reach are written: one for the unlatch alone, two
    // for one character and the unlatch, three for three characters and the unlatch.
    const size_t bytes = ending ? (edifact_.size() * 6 + 7) / 8 : 3;
    for (size_t i = 0; i < bytes; ++i) out_->push_back(uint8_t(bits >> (16 - 8 * i)));
    edifact_.clear();
  }

  void LeaveEdifact() {
    switchedAt_ = pos_;
    FlushEdifact(true);
    scheme_ = kAscii;
  }

  MatrixResult EdifactStep() {
    if (edifact_.empty()) {
      if (bytes_.size() - pos_ == 1) {
        LastCharacterAfterEdifact();
        return kMatrixOk;
      }
      const Scheme next = Next();
      if (next != kEdifact) {
        LeaveEdifact();
        Enter(next);
        return kMatrixOk;
      }
    }
    const uint8_t c = bytes_[pos_];
    if (!IsEdifact(c)) {
      if (!automatic_) return kMatrixInvalidCharacter;
      LeaveEdifact();
      asciiUntil_ = pos_ + 1;
      return kMatrixOk;
    }
    edifact_.push_back(uint8_t(c & 0x3F));
    ++pos_;
    if (edifact_.size() == 4) FlushEdifact(false);
    return kMatrixOk;
  }

  // One character left at the start of a group: it goes in ASCII, after an unlatch
  // unless the symbol it lands in ends within two codewords (the end returns to ASCII).
  void LastCharacterAfterEdifact() {
    const uint8_t c = bytes_[pos_];
    const int32_t asciiLength = IsExtended(c) ? 2 : 1;
    const int32_t written = int32_t(out_->size());
    const int32_t index = ChooseSize(written + asciiLength, size_);
    // With 10 codewords written and a size holding 12, two are left and no unlatch is written. If
    // no size fits, the unlatch goes in and EncodeData makes the final choice.
    const bool roomForUnlatch = index < 0 || SizeAt(index).dataCodewords - written >= 3;
    if (roomForUnlatch) out_->push_back(kEdifactUnlatchByte);
    scheme_ = kAscii;
    asciiUntil_ = bytes_.size();
  }

  // ---- Base 256 ----

  void Base256Step() {
    const Scheme next = Next();
    if (next != kBase256) {
      CloseBase256();
      Enter(next);
      return;
    }
    out_->push_back(bytes_[pos_++]);
  }

  void CloseBase256() {
    switchedAt_ = pos_;
    const size_t length = out_->size() - fieldStart_;
    uint8_t field[2];
    size_t fieldLength = 1;
    if (length <= 249) {
      field[0] = uint8_t(length);
    } else {
      // A length of 300 becomes 250 and 50.
      field[0] = uint8_t(length / 250 + 249);
      field[1] = uint8_t(length % 250);
      fieldLength = 2;
    }
    out_->insert(out_->begin() + ptrdiff_t(fieldStart_), field, field + fieldLength);
    // Has to follow the insertion, because the mask depends on the final position in the whole
    // codeword stream. The length is masked too.
    for (size_t i = fieldStart_; i < out_->size(); ++i) (*out_)[i] = Randomize255((*out_)[i], i + 1);
    scheme_ = kAscii;
  }

  void EndOfData() {
    switch (scheme_) {
      case kC40:
      case kText:
      case kX12:
        LeaveTriplets();
        asciiUntil_ = bytes_.size();
        break;
      case kEdifact:
        if (edifact_.empty()) {
          // Whether an unlatch is needed depends on the symbol size, which is not chosen yet, so
          // EncodeData decides.
          edifactOpenAtEnd_ = true;
        } else {
          LeaveEdifact();
        }
        break;
      case kBase256: CloseBase256(); break;
      case kAscii: break;
    }
  }

  std::span<const uint8_t> bytes_;
  bool automatic_;
  Scheme fixed_ = kAscii;
  SizeRequest size_;
  std::vector<uint8_t>* out_;
  size_t pos_ = 0;
  Scheme scheme_ = kAscii;
  std::vector<uint8_t> values_;    // triplet values not yet packed
  std::vector<size_t> charStarts_;  // where each character's values begin in values_
  std::vector<uint8_t> edifact_;
  size_t fieldStart_ = 0;
  size_t asciiUntil_ = 0;             // characters before this go in ASCII
  size_t switchedAt_ = SIZE_MAX;      // where the scheme last changed
  bool edifactOpenAtEnd_ = false;
  bool gs1_ = false;
};

// Strips a message envelope header into its macro codeword (0 = none).
uint8_t TakeEnvelope(std::vector<uint8_t>* text) {
  static const char kHeader[] = "[)>";
  if (text->size() < 3 || std::memcmp(text->data(), kHeader, 3) != 0) return 0;
  // Works in place and returns the new length. The header is tested again afterwards, as the text
  // may have changed.
  text->resize(ReplaceMessageMacros(text->data(), text->size()));
  auto headerIs = [&](const char* format) {
    return text->size() >= 7 && std::memcmp(text->data(), kHeader, 3) == 0 && (*text)[3] == 30 &&
           (*text)[4] == uint8_t(format[0]) && (*text)[5] == uint8_t(format[1]) && (*text)[6] == 29;
  };
  uint8_t macro = 0;
  if (headerIs("06") || headerIs("12")) {
    macro = kMacro06;
    text->erase(text->begin(), text->begin() + 7);
  } else if (headerIs("05")) {
    macro = kMacro05;
    text->erase(text->begin(), text->begin() + 7);
    std::erase_if(*text, [](uint8_t c) { return c == '(' || c == ')'; });
  }
  if (macro != 0) {
    // The macro codeword stands for the trailer as well, so a final EOT and then the RS before it
    // are dropped; either may be absent.
    if (!text->empty() && text->back() == 4) text->pop_back();
    if (!text->empty() && text->back() == 30) text->pop_back();
  }
  return macro;
}

}  // namespace

void AppendPads(std::vector<uint8_t>* codewords, int32_t capacity) {
  if (int32_t(codewords->size()) < capacity) codewords->push_back(129);
  while (int32_t(codewords->size()) < capacity) {
    const size_t position = codewords->size() + 1;
    int32_t pad = 129 + int32_t((149 * position) % 253) + 1;
    // Position 5 gives 129 + 239 + 1 = 369, wrapped to 115; position 2 gives 175 and needs no
    // wrap.
    if (pad > 254) pad -= 254;
    codewords->push_back(uint8_t(pad));
  }
}

MatrixResult EncodeData(std::span<const uint8_t> bytes, int32_t encodation, const SizeRequest& size, Encodation* out,
                        const MessageHeader& header) {
  if (bytes.size() > size_t(kMaxInputBytes)) return kMatrixInvalidDataLength;
  if (encodation < 0 || encodation > 6) encodation = 0;
  std::vector<uint8_t> text(bytes.begin(), bytes.end());
  out->codewords.clear();
  out->codewords.reserve(text.size() * 2 + 8);
  if (header.fnc1First) out->codewords.push_back(kFnc1);
  if (header.eci > 0) {
    out->codewords.push_back(kEci);
    out->codewords.push_back(uint8_t(header.eci + 1));
  }
  // A GS1 or ECI message is no envelope of message macros.
  const uint8_t macro = header.fnc1First || header.eci > 0 ? 0 : TakeEnvelope(&text);
  if (macro != 0) out->codewords.push_back(macro);

  // Header codewords are already in the vector, so Base 256 positions and the size test for a last
  // character after EDIFACT count them.
  Encoder encoder(text, encodation, size, &out->codewords, header.fnc1First);
  const MatrixResult result = encoder.Run();
  if (result != kMatrixOk) return result;
  out->sizeIndex = ChooseSize(int32_t(out->codewords.size()), size);
  if (out->sizeIndex < 0) return kMatrixCreateFailed;
  // With more than two codewords free the unlatch fits the size just chosen, so sizeIndex stays
  // valid. With two or fewer, the end of the symbol itself ends EDIFACT.
  if (encoder.EdifactOpenAtEnd() && SizeAt(out->sizeIndex).dataCodewords - int32_t(out->codewords.size()) > 2)
    out->codewords.push_back(kEdifactUnlatchByte);
  return kMatrixOk;
}

}  // namespace matrix::datamatrix
