#include "barcode/matrix/maxicode/maxicode_message.h"

#include <algorithm>

#include "barcode/matrix/common/reed_solomon.h"
#include "barcode/matrix/maxicode/maxicode_carrier_message.h"
#include "barcode/matrix/maxicode/maxicode_code_sets.h"
#include "barcode/verify.h"

namespace matrix::maxicode {

namespace {

constexpr size_t kDigitsPerNumericShift = 9;
constexpr size_t kLookAhead = 4;  // the moves to C, D and E look this far
constexpr int kPrimaryData = 10;  // the mode and nine data codewords
constexpr int kPrimaryCheck = 10;

bool IsDigit(uint8_t b) { return b >= '0' && b <= '9'; }
bool InSet(MaxiCodeSet set, uint8_t b) { return MaxiCodeValue(set, b) >= 0; }

class CodeSetWalk {
 public:
  CodeSetWalk(std::span<const uint8_t> bytes, std::vector<uint8_t>& out) : bytes_(bytes), out_(out) {}

  void Run() {
    while (i_ < bytes_.size()) Step();
    EndInAOrB();
  }

 private:
  void Emit(int codeword) { out_.push_back(uint8_t(codeword)); }
  void EmitByte(MaxiCodeSet set, size_t at) { Emit(MaxiCodeValue(set, bytes_[at])); }

  void Step() {
    if (StartsNineDigits()) {
      EmitNumericShift();
      return;
    }
    const uint8_t b = bytes_[i_];
    if (InSet(set_, b)) {
      EmitByte(set_, i_++);
      return;
    }
    const MaxiCodeSet target = MaxiCodeHomeSet(b);
    switch (target) {
      case MaxiCodeSet::A:
      case MaxiCodeSet::B:
        if (set_ == MaxiCodeSet::A || set_ == MaxiCodeSet::B) {
          MoveBetweenAAndB(target);
        } else {
          Emit(target == MaxiCodeSet::A ? kMaxiLatchAFromCde : kMaxiLatchAB);
          set_ = target;
        }
        break;
      default: MoveToCde(target); break;
    }
  }

  bool StartsNineDigits() const {
    if (bytes_.size() - i_ < kDigitsPerNumericShift) return false;
    return std::all_of(bytes_.begin() + ptrdiff_t(i_), bytes_.begin() + ptrdiff_t(i_ + kDigitsPerNumericShift),
                       IsDigit);
  }

  // Nine digits as a 30-bit number in five 6-bit codewords, most significant first.
  void EmitNumericShift() {
    uint32_t value = 0;
    for (size_t k = 0; k < kDigitsPerNumericShift; ++k) value = value * 10 + uint32_t(bytes_[i_ + k] - '0');
    Emit(kMaxiNumericShift);
    for (int shift = 24; shift >= 0; shift -= 6) Emit(int((value >> shift) & 0x3F));
    i_ += kDigitsPerNumericShift;
  }

  // Bytes in a row from here that the target holds and the current set does not.
  size_t RunOnlyIn(MaxiCodeSet target) const {
    size_t n = 0;
    while (i_ + n < bytes_.size() && InSet(target, bytes_[i_ + n]) && !InSet(set_, bytes_[i_ + n])) ++n;
    return n;
  }

  // Bytes in a row from here that the target holds, looking at most four ahead.
  size_t RunIn(MaxiCodeSet target) const {
    size_t n = 0;
    while (n < kLookAhead && i_ + n < bytes_.size() && InSet(target, bytes_[i_ + n])) ++n;
    return n;
  }

  void MoveBetweenAAndB(MaxiCodeSet target) {
    const size_t run = RunOnlyIn(target);
    if (target == MaxiCodeSet::B) {
      if (run == 1) {
        Emit(kMaxiShiftAB);
        EmitByte(target, i_++);
      } else {
        Emit(kMaxiLatchAB);
        set_ = target;
      }
      return;
    }
    // From B to A: one, two or three bytes shifted; four or more latch.
    if (run >= 4) {
      Emit(kMaxiLatchAB);
      set_ = target;
      return;
    }
    Emit(run == 1 ? kMaxiShiftAB : run == 2 ? kMaxiTwoShiftA : kMaxiThreeShiftA);
    for (size_t k = 0; k < run; ++k) EmitByte(target, i_++);
  }

  void MoveToCde(MaxiCodeSet target) {
    const int shift = target == MaxiCodeSet::C ? kMaxiShiftC : target == MaxiCodeSet::D ? kMaxiShiftD : kMaxiShiftE;
    if (RunIn(target) >= kLookAhead) {
      Emit(shift);  // two shifts lock in
      Emit(shift);
      set_ = target;
      return;
    }
    Emit(shift);
    EmitByte(target, i_++);
  }

  // Pad codewords are A and B values: a text that ends locked in C, D or E returns to A
  // first, or the padding would read as characters of that set.
  void EndInAOrB() {
    if (set_ != MaxiCodeSet::A && set_ != MaxiCodeSet::B) Emit(kMaxiLatchAFromCde);
  }

  std::span<const uint8_t> bytes_;
  std::vector<uint8_t>& out_;
  size_t i_ = 0;
  MaxiCodeSet set_ = MaxiCodeSet::A;
};

const ReedSolomonEncoder& MaxiCodeEncoder(int checkCount) {
  return ReedSolomonEncoder::For(GaloisField::MaxiCode(), checkCount, 1);
}

}  // namespace

void MaxiCodeDataCodewords(std::span<const uint8_t> bytes, std::vector<uint8_t>& out) {
  CodeSetWalk(bytes, out).Run();
}

int MaxiCodeCapacity(int mode) {
  switch (mode) {
    case 4:
    case 6: return 93;
    case 5: return 77;
    default: return 0;
  }
}

int MaxiCodeSecondaryCapacity(int mode) {
  switch (mode) {
    case 2:
    case 3:
    case 4:
    case 6: return 84;
    case 5: return 68;
    default: return 0;
  }
}

MatrixResult AddMaxiCodeErrorCorrection(MaxiCodeCodewords* codewords) {
  // Modes 2 and 3 carry postal code bits above the mode in the first codeword.
  const int secondary = MaxiCodeSecondaryCapacity((*codewords)[0] & 0x0F);
  NOX_VERIFY(secondary > 0);
  // Primary: the mode and data codewords 1 to 9, then ten checks.
  const std::span<uint8_t> all(*codewords);
  if (!MaxiCodeEncoder(kPrimaryCheck).Encode(all.first(kPrimaryData), all.subspan(kPrimaryData, kPrimaryCheck)))
    return kMatrixCreateFailed;

  // Secondary: the rest of the data, checked as two halves (odd and even positions),
  // their checks interleaved after it.
  const int checks = (kMaxiCodeCodewordCount - kPrimaryData - kPrimaryCheck - secondary) / 2;
  NOX_VERIFY(secondary % 2 == 0 && kPrimaryData + kPrimaryCheck + secondary + 2 * checks == kMaxiCodeCodewordCount);
  uint8_t* rest = codewords->data() + kPrimaryData + kPrimaryCheck;
  std::array<uint8_t, 42> half{};
  std::array<uint8_t, 28> halfChecks{};
  NOX_VERIFY(size_t(secondary / 2) <= half.size() && size_t(checks) <= halfChecks.size());
  for (int parity = 0; parity < 2; ++parity) {
    for (int k = 0; k < secondary / 2; ++k) half[size_t(k)] = rest[2 * k + parity];
    if (!MaxiCodeEncoder(checks).Encode(std::span<const uint8_t>(half.data(), size_t(secondary / 2)),
                                        std::span<uint8_t>(halfChecks.data(), size_t(checks))))
      return kMatrixCreateFailed;
    for (int k = 0; k < checks; ++k) rest[secondary + 2 * k + parity] = halfChecks[size_t(k)];
  }
  return kMatrixOk;
}

namespace {

// Data codewords for the bytes, padded to capacity; false when they do not fit.
bool PaddedDataCodewords(std::span<const uint8_t> bytes, int capacity, std::vector<uint8_t>& data) {
  data.reserve(size_t(capacity) + 8);
  MaxiCodeDataCodewords(bytes, data);
  // A closing latch to A that has no room is not needed: nothing follows it.
  if (int(data.size()) == capacity + 1 && data.back() == kMaxiLatchAFromCde) data.pop_back();
  if (int(data.size()) > capacity) return false;
  data.resize(size_t(capacity), kMaxiPad);
  return true;
}

MatrixResult BuildCarrierCodewords(std::span<const uint8_t> bytes, int mode, MaxiCodeCodewords* out) {
  CarrierMessage message;
  const MatrixResult read = ReadCarrierMessage(bytes, mode, &message);
  if (read != kMatrixOk) return read;
  std::vector<uint8_t> data;
  if (!PaddedDataCodewords(message.secondary, MaxiCodeSecondaryCapacity(mode), data)) return kMatrixInvalidDataLength;
  const std::array<uint8_t, kPrimaryData> primary = CarrierPrimaryCodewords(message, mode);
  MaxiCodeCodewords& cw = *out;
  std::copy(primary.begin(), primary.end(), cw.begin());
  std::copy(data.begin(), data.end(), cw.begin() + kPrimaryData + kPrimaryCheck);
  return AddMaxiCodeErrorCorrection(out);
}

}  // namespace

MatrixResult BuildMaxiCodeCodewords(std::span<const uint8_t> bytes, int mode, MaxiCodeCodewords* out) {
  if (out != nullptr && (mode == 2 || mode == 3)) return BuildCarrierCodewords(bytes, mode, out);
  const int capacity = MaxiCodeCapacity(mode);
  if (out == nullptr || capacity == 0 || bytes.empty()) return kMatrixInvalidDataLength;

  std::vector<uint8_t> data;
  if (!PaddedDataCodewords(bytes, capacity, data)) return kMatrixInvalidDataLength;

  // The mode, the primary's nine data codewords, room for its checks, the secondary data.
  MaxiCodeCodewords& cw = *out;
  cw[0] = uint8_t(mode);
  std::copy_n(data.begin(), kPrimaryData - 1, cw.begin() + 1);
  std::copy(data.begin() + (kPrimaryData - 1), data.end(), cw.begin() + kPrimaryData + kPrimaryCheck);
  return AddMaxiCodeErrorCorrection(out);
}

}  // namespace matrix::maxicode
