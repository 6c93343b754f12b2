/*
 * Turns a message into its check codewords by polynomial division over a finite field. Each field
 * is a static object whose constructor fills log and antilog tables, so that a multiplication
 * becomes an addition of logs. A generator is multiplied out from its roots, kept as logs and
 * reused through a list in each thread. Encoding runs the data through one shift register, with
 * exclusive or in the binary fields and modular arithmetic in the prime one.
 */
#include "barcode/matrix/common/reed_solomon.h"

#include <cassert>
#include <memory>

namespace matrix {

GaloisField::GaloisField(int size, int polynomial, int primitiveElement, bool binary)
    : size_(size), binary_(binary), exp_(size_t(2 * (size - 1))), log_(size_t(size), 0) {
  int value = 1;
  for (int power = 0; power < size - 1; ++power) {
    exp_[size_t(power)] = uint16_t(value);
    // The second copy lets two logs be added and looked up without reduction: for size 256 the
    // largest sum is 254 + 254 = 508, inside the 510 entries.
    exp_[size_t(power + size - 1)] = uint16_t(value);
    log_[size_t(value)] = uint16_t(power);
    if (binary) {
      value <<= 1;  // times the primitive element x
      // The polynomial has the bit of size set, so this brings the value back below size: with
      // 0x11D, 128 doubles to 256 and becomes 29.
      if (value >= size) value ^= polynomial;
    } else {
      value = value * primitiveElement % size;
    }
  }
  assert(value == 1);  // the element really has order size - 1
}

const GaloisField& GaloisField::Qr() {
  static const GaloisField field(256, 0x11D, 2, true);
  return field;
}

const GaloisField& GaloisField::DataMatrix() {
  static const GaloisField field(256, 0x12D, 2, true);
  return field;
}

const GaloisField& GaloisField::Pdf417() {
  static const GaloisField field(929, 0, 3, false);
  return field;
}

const GaloisField& GaloisField::MaxiCode() {
  static const GaloisField field(64, 0x43, 2, true);
  return field;
}

std::vector<int> GeneratorPolynomial(const GaloisField& field, int ecCount, int firstRoot) {
  if (ecCount < 0) ecCount = 0;
  std::vector<int> g(size_t(ecCount) + 1, 0);
  g[0] = 1;
  // Multiply by (x - root) one factor at a time; g[0..i] holds the product so far.
  for (int i = 0; i < ecCount; ++i) {
    const int root = field.Exp(firstRoot + i);
    // Runs downwards so that g[j - 1] is still a coefficient of the previous product. In the QR
    // field two factors from exponent 0 give 1, 1 and then 1, 3, 2.
    for (int j = i + 1; j >= 1; --j)
      g[size_t(j)] = field.Subtract(g[size_t(j)], field.Multiply(g[size_t(j - 1)], root));
  }
  return g;
}

ReedSolomonEncoder::ReedSolomonEncoder(const GaloisField& field, int ecCount, int firstRoot)
    : field_(&field), firstRoot_(firstRoot) {
  const std::vector<int> g = GeneratorPolynomial(field, ecCount, firstRoot);
  generatorLog_.reserve(g.size() - 1);
  for (size_t j = 1; j < g.size(); ++j) generatorLog_.push_back(g[j] == 0 ? -1 : field.Log(g[j]));
}

const ReedSolomonEncoder& ReedSolomonEncoder::For(const GaloisField& field, int ecCount, int firstRoot) {
  // Holding the encoders by pointer keeps returned references valid when the vector grows, and a
  // list per thread needs no lock.
  static thread_local std::vector<std::unique_ptr<ReedSolomonEncoder>> built;
  if (ecCount < 0) ecCount = 0;
  for (const auto& e : built)
    if (e->field_ == &field && e->EcCount() == ecCount && e->firstRoot_ == firstRoot) return *e;
  built.push_back(std::make_unique<ReedSolomonEncoder>(field, ecCount, firstRoot));
  return *built.back();
}

template <typename T>
bool ReedSolomonEncoder::EncodeAny(std::span<const T> data, std::span<T> ec) const {
  const size_t n = generatorLog_.size();
  if (ec.size() != n) return false;
  const GaloisField& f = *field_;
  for (T d : data)
    if (int(d) < 0 || int(d) >= f.Size()) return false;
  // Polynomial division by shifting: ec holds the running remainder, highest power first.
  for (size_t j = 0; j < n; ++j) ec[j] = 0;
  if (n == 0) return true;
  const uint16_t* exp = f.ExpTable();
  const int* glog = generatorLog_.data();
  if (f.IsBinary()) {
    for (T d : data) {
      const int feedback = int(d) ^ int(ec[0]);
      // Zero has no logarithm, so it must not reach the table; there is nothing to subtract and
      // the register only shifts.
      if (feedback == 0) {
        for (size_t j = 0; j + 1 < n; ++j) ec[j] = ec[j + 1];
        ec[n - 1] = 0;
        continue;
      }
      // Shift and add the multiple of the generator in one pass.
      const int logFeedback = f.Log(feedback);
      auto term = [&](size_t j) { return glog[j] >= 0 ? int(exp[logFeedback + glog[j]]) : 0; };
      // Ascending order reads ec[j + 1] before it is overwritten.
      for (size_t j = 0; j + 1 < n; ++j) ec[j] = T(int(ec[j + 1]) ^ term(j));
      ec[n - 1] = T(term(n - 1));
    }
    return true;  // in characteristic 2 the negated remainder is the remainder
  }
  for (T d : data) {
    const int feedback = f.Add(int(d), int(ec[0]));
    for (size_t j = 0; j + 1 < n; ++j) ec[j] = ec[j + 1];
    ec[n - 1] = 0;
    if (feedback == 0) continue;
    const int logFeedback = f.Log(feedback);
    for (size_t j = 0; j < n; ++j)
      if (glog[j] >= 0) ec[j] = T(f.Subtract(int(ec[j]), exp[logFeedback + glog[j]]));
  }
  // In the prime field the sign must change for the check codewords to cancel the remainder.
  for (size_t j = 0; j < n; ++j) ec[j] = T(f.Negate(int(ec[j])));
  return true;
}

bool ReedSolomonEncoder::Encode(std::span<const uint8_t> data, std::span<uint8_t> ec) const {
  if (field_->Size() > 256) return false;
  return EncodeAny(data, ec);
}

bool ReedSolomonEncoder::Encode(std::span<const int> data, std::span<int> ec) const { return EncodeAny(data, ec); }

}  // namespace matrix
