/*
 * Checks the finite field arithmetic and the Reed-Solomon encoder built on it, first by algebra
 * and then by fixed numbers. The FieldTest cases run once for each row of kFields, fetching the
 * field through the row's function pointer and drawing random elements below its size. The later
 * tests build an encoder from a field, a count of check values and the exponent of the first
 * generator root, and compare its output with known vectors. Encode fills a vector the caller has
 * already sized to the count of check values.
 */
#include "barcode/matrix/common/reed_solomon.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace matrix {
namespace {

struct FieldCase {
  const char* name;
  // A function pointer, so that building the table calls no accessor; the field is fetched when a
  // test runs.
  const GaloisField& (*field)();
  int size;
  int firstRoot;  // where the symbology's generator roots start
};

const FieldCase kFields[] = {
    {"qr", &GaloisField::Qr, 256, 0},
    {"datamatrix", &GaloisField::DataMatrix, 256, 1},
    {"pdf417", &GaloisField::Pdf417, 929, 1},
    {"maxicode", &GaloisField::MaxiCode, 64, 1},
};

class FieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldTest, PrimitiveElementReachesEveryNonzeroElementOnce) {
  const GaloisField& f = GetParam().field();
  ASSERT_EQ(f.Size(), GetParam().size);
  std::vector<int> seen(size_t(f.Size()), 0);
  // The exponents 0 to Size() - 2 are as many as the nonzero values, 928 for pdf417, so one hit on
  // each value also proves that no power repeats.
  for (int p = 0; p < f.Size() - 1; ++p) ++seen[size_t(f.Exp(p))];
  EXPECT_EQ(seen[0], 0);
  for (int v = 1; v < f.Size(); ++v) EXPECT_EQ(seen[size_t(v)], 1) << v;
  for (int v = 1; v < f.Size(); ++v) EXPECT_EQ(f.Exp(f.Log(v)), v);
}

TEST_P(FieldTest, ArithmeticLaws) {
  const GaloisField& f = GetParam().field();
  // The fixed seed makes a failing triple come up again on the next run.
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> any(0, f.Size() - 1);
  for (int i = 0; i < 2000; ++i) {
    const int a = any(rng), b = any(rng), c = any(rng);
    EXPECT_EQ(f.Multiply(a, f.Add(b, c)), f.Add(f.Multiply(a, b), f.Multiply(a, c)));
    EXPECT_EQ(f.Multiply(a, b), f.Multiply(b, a));
    // In the three fields of 2^m elements adding and subtracting are the same operation, so only
    // pdf417, with its prime 929, can tell Add from Subtract or show a Negate that changes its
    // argument.
    EXPECT_EQ(f.Add(f.Subtract(a, b), b), a);
    EXPECT_EQ(f.Add(a, f.Negate(a)), 0);
    if (a != 0) {
      EXPECT_EQ(f.Multiply(a, f.Inverse(a)), 1);
    }
  }
  // Zero has no inverse; the result 0 is a convention pinned here. Exponents wrap at Size() - 1:
  // for pdf417, 5 * 928 + 3 = 4643 must give the same element as 3.
  EXPECT_EQ(f.Inverse(0), 0);
  EXPECT_EQ(f.Exp(f.Size() - 1), 1);
  EXPECT_EQ(f.Exp(5 * (f.Size() - 1) + 3), f.Exp(3));
}

// Every codeword polynomial must vanish at each root of the generator.
TEST_P(FieldTest, CheckCodewordsMakeEverySyndromeZero) {
  const GaloisField& f = GetParam().field();
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> any(0, f.Size() - 1);
  for (int ecCount : {1, 2, 5, 10, 17, 30}) {
    const ReedSolomonEncoder rs(f, ecCount, GetParam().firstRoot);
    // With 30 check values the word has 33 + 30 = 63 values, just the number of nonzero elements
    // in the 64-element field and so the longest word that field allows.
    std::vector<int> data(static_cast<size_t>(3 + ecCount), 0);
    for (int& d : data) d = any(rng);
    std::vector<int> ec(static_cast<size_t>(ecCount), 0);
    ASSERT_TRUE(rs.Encode(data, ec));
    std::vector<int> word = data;
    // The check values are the low-order coefficients, so they must follow the data for the
    // evaluation below.
    word.insert(word.end(), ec.begin(), ec.end());
    for (int i = 0; i < ecCount; ++i) {
      const int root = f.Exp(GetParam().firstRoot + i);
      int value = 0;  // Horner, highest power first
      for (int c : word) value = f.Add(f.Multiply(value, root), c);
      EXPECT_EQ(value, 0) << "ecCount " << ecCount << " root " << i;
    }
  }
}

// The suffix may hold only letters, digits and underscores and must be unique, which binds the
// names in kFields.
INSTANTIATE_TEST_SUITE_P(Fields, FieldTest, ::testing::ValuesIn(kFields),
                         [](const auto& info) { return std::string(info.param.name); });

// An ASSERT macro cannot be used in a function that returns a value, so a refused Encode is
// recorded as a failure and the comparison in the caller still runs.
std::vector<uint8_t> EncodeBytes(const ReedSolomonEncoder& rs, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> ec(size_t(rs.EcCount()));
  EXPECT_TRUE(rs.Encode(data, ec));
  return ec;
}

// ISO/IEC 18004 annex example: "01234567" as version 1-M.
TEST(ReedSolomonTest, QrCodeVersion1MExample) {
  const ReedSolomonEncoder rs(GaloisField::Qr(), 10, 0);
  // The first six bytes carry the message; 0xEC and 0x11 then alternate as padding up to 16.
  const std::vector<uint8_t> data = {0x10, 0x20, 0x0C, 0x56, 0x61, 0x80, 0xEC, 0x11,
                                     0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11};
  EXPECT_EQ(EncodeBytes(rs, data),
            (std::vector<uint8_t>{0xA5, 0x24, 0xD4, 0xC1, 0xED, 0x36, 0xC7, 0x87, 0x2C, 0x55}));
}

// The standard lists the generator for 7 check codewords as exponents of a.
TEST(ReedSolomonTest, QrCodeGeneratorOfSeven) {
  const GaloisField& f = GaloisField::Qr();
  const std::vector<int> g = GeneratorPolynomial(f, 7, 0);
  const int exponents[] = {0, 87, 229, 146, 149, 238, 102, 21};
  // Stops the test before the loop could index past the eight exponents. The last one, 21, is 0 +
  // 1 + ... + 6, as the constant term is the product of the roots.
  ASSERT_EQ(g.size(), 8u);
  for (size_t i = 0; i < g.size(); ++i) EXPECT_EQ(f.Log(g[i]), exponents[i]) << i;
}

// ISO/IEC 16022 example: "123456" in a 10 x 10 symbol.
TEST(ReedSolomonTest, DataMatrix10x10Example) {
  const ReedSolomonEncoder rs(GaloisField::DataMatrix(), 5, 1);
  EXPECT_EQ(EncodeBytes(rs, {142, 164, 186}), (std::vector<uint8_t>{114, 25, 5, 88, 102}));
  EXPECT_EQ(GeneratorPolynomial(GaloisField::DataMatrix(), 5, 1), (std::vector<int>{1, 62, 111, 15, 48, 228}));
}

// ISO/IEC 15438 coefficient tables of error correction levels 0 and 1.
TEST(ReedSolomonTest, Pdf417GeneratorsOfLevels0And1) {
  // Worked by hand with roots 3 and 9: (x - 3)(x - 9) = x^2 - 12x + 27, and -12 modulo 929 is 917.
  EXPECT_EQ(GeneratorPolynomial(GaloisField::Pdf417(), 2, 1), (std::vector<int>{1, 917, 27}));
  EXPECT_EQ(GeneratorPolynomial(GaloisField::Pdf417(), 4, 1), (std::vector<int>{1, 809, 723, 568, 522}));
}

TEST(ReedSolomonTest, Pdf417LevelOneExample) {
  const ReedSolomonEncoder rs(GaloisField::Pdf417(), 4, 1);
  const std::vector<int> data = {5, 453, 178, 121, 239};
  std::vector<int> ec(4);
  ASSERT_TRUE(rs.Encode(data, ec));
  EXPECT_EQ(ec, (std::vector<int>{452, 327, 657, 619}));
}

TEST(ReedSolomonTest, RefusesWrongLengthsAndValuesOutsideTheField) {
  const ReedSolomonEncoder pdf(GaloisField::Pdf417(), 4, 1);
  // Filled with 7 so that a write by the refused call would show; three places do not match the
  // encoder's four.
  std::vector<int> ec(3, 7);
  EXPECT_FALSE(pdf.Encode(std::vector<int>{1, 2}, ec));
  EXPECT_EQ(ec, (std::vector<int>{7, 7, 7}));
  std::vector<int> ec4(4);
  EXPECT_FALSE(pdf.Encode(std::vector<int>{1, 929}, ec4));
  EXPECT_FALSE(pdf.Encode(std::vector<int>{-1}, ec4));
  std::vector<uint8_t> bytes(4);
  EXPECT_FALSE(pdf.Encode(std::vector<uint8_t>{1}, bytes));  // GF(929) values do not fit bytes
  const ReedSolomonEncoder maxi(GaloisField::MaxiCode(), 10, 1);
  std::vector<int> ec10(10);
  EXPECT_FALSE(maxi.Encode(std::vector<int>{64}, ec10));
  // Empty data is accepted and stands for the zero polynomial, whose remainder is zero.
  EXPECT_TRUE(maxi.Encode(std::vector<int>{}, ec10));
  EXPECT_EQ(ec10, std::vector<int>(10, 0));
}

}  // namespace
}  // namespace matrix
