// Reed-Solomon error correction shared by the two-dimensional symbologies: arithmetic in
// the four Galois fields they use, their generator polynomials, and the check codewords
// that make a message a multiple of the generator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace matrix {

// One finite field, GF(2^m) built from a primitive polynomial or GF(p) for a prime p,
// with log and antilog tables over a primitive element. Elements are 0 .. Size()-1.
class GaloisField {
 public:
  static const GaloisField& Qr();          // GF(256), x^8 + x^4 + x^3 + x^2 + 1 (285)
  static const GaloisField& DataMatrix();  // GF(256), x^8 + x^5 + x^3 + x^2 + 1 (301)
  static const GaloisField& Pdf417();      // GF(929), primitive element 3
  static const GaloisField& MaxiCode();    // GF(64), x^6 + x + 1 (67)

  int Size() const { return size_; }
  int Add(int a, int b) const { return binary_ ? (a ^ b) : (a + b) % size_; }
  int Subtract(int a, int b) const { return binary_ ? (a ^ b) : (a - b + size_) % size_; }
  int Negate(int a) const { return binary_ ? a : (size_ - a) % size_; }
  int Multiply(int a, int b) const {
    return (a == 0 || b == 0) ? 0 : exp_[size_t(log_[size_t(a)]) + log_[size_t(b)]];
  }
  // The primitive element raised to `power` (any power >= 0).
  int Exp(int power) const {
    return exp_[size_t(power < 2 * (size_ - 1) ? power : power % (size_ - 1))];
  }
  // Discrete logarithm of a nonzero element, 0 .. Size()-2; 0 for the element 0.
  int Log(int a) const { return log_[size_t(a)]; }
  // Multiplicative inverse of a nonzero element; 0 for the element 0.
  int Inverse(int a) const { return a == 0 ? 0 : exp_[size_t(size_ - 1 - log_[size_t(a)])]; }
  bool IsBinary() const { return binary_; }
  // The antilog table, two periods long: ExpTable()[Log(a) + Log(b)] is a * b.
  const uint16_t* ExpTable() const { return exp_.data(); }

 private:
  GaloisField(int size, int polynomial, int primitiveElement, bool binary);

  int size_;
  bool binary_;
  std::vector<uint16_t> exp_;  // two periods long, so a product needs no reduction
  std::vector<uint16_t> log_;
};

// The generator polynomial (x - a^firstRoot)(x - a^(firstRoot+1)) ... of ecCount factors,
// as ecCount + 1 coefficients from the highest power down (the first is 1).
std::vector<int> GeneratorPolynomial(const GaloisField& field, int ecCount, int firstRoot);

// Computes the check codewords of messages for one field and generator. Built once per
// block shape; Encode allocates nothing.
class ReedSolomonEncoder {
 public:
  // QR Code roots start at a^0; Data Matrix, PDF417 and MaxiCode at a^1.
  ReedSolomonEncoder(const GaloisField& field, int ecCount, int firstRoot);
  // The encoder for that field and generator, built on first use in each thread and kept:
  // symbols use few generators, and building one costs more than encoding a block.
  static const ReedSolomonEncoder& For(const GaloisField& field, int ecCount, int firstRoot);

  int EcCount() const { return int(generatorLog_.size()); }
  // Writes EcCount() check codewords (the negated remainder of data * x^EcCount modulo the
  // generator), so that data followed by them is a multiple of the generator. Returns
  // false, writing nothing, when ec is not EcCount() long or a value is outside the field.
  [[nodiscard]] bool Encode(std::span<const uint8_t> data, std::span<uint8_t> ec) const;
  [[nodiscard]] bool Encode(std::span<const int> data, std::span<int> ec) const;

 private:
  template <typename T>
  bool EncodeAny(std::span<const T> data, std::span<T> ec) const;

  const GaloisField* field_;
  int firstRoot_;
  std::vector<int> generatorLog_;  // logs of the generator's coefficients below the leading 1; -1 for 0
};

}  // namespace matrix
