// MaxiCode codewords: code sets with their shifts, latches and lock-ins, numeric
// compression, capacity, padding and the error correction of both messages.
#include "barcode/matrix/maxicode/maxicode_message.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "barcode/matrix/common/reed_solomon.h"
#include "barcode/matrix/maxicode/maxicode_code_sets.h"
#include "barcode/matrix/maxicode/maxicode_module_map.h"

namespace matrix::maxicode {
namespace {

std::span<const uint8_t> Bytes(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

std::vector<uint8_t> DataCodewords(const std::string& text) {
  std::vector<uint8_t> out;
  MaxiCodeDataCodewords(Bytes(text), out);
  return out;
}

struct WalkCase {
  const char* name;
  std::string text;
  std::vector<uint8_t> codewords;
};

class MaxiCodeCodeSets : public testing::TestWithParam<WalkCase> {};

TEST_P(MaxiCodeCodeSets, WalksTheSetsAsTheEngineDoes) {
  EXPECT_EQ(DataCodewords(GetParam().text), GetParam().codewords) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, MaxiCodeCodeSets,
    testing::Values(
        WalkCase{"abc_latches_B", "abc", {63, 1, 2, 3}},
        // a is B only, B is A: one byte shifted.
        WalkCase{"aB_shifts_B", "aB", {59, 1, 2}},
        WalkCase{"comma_counts_for_neither", "a,", {59, 1, 44}},
        WalkCase{"nine_digits_compress", "123456789", {31, 7, 22, 60, 52, 21}},
        WalkCase{"eight_digits_stay", "12345678", {49, 50, 51, 52, 53, 54, 55, 56}},
        WalkCase{"digits_compress_in_B", "ab123456789c", {63, 1, 2, 31, 7, 22, 60, 52, 21, 3}},
        WalkCase{"one_shift_A", "ab1c", {63, 1, 2, 59, 49, 3}},
        WalkCase{"two_shift_A", "ab12c", {63, 1, 2, 56, 49, 50, 3}},
        WalkCase{"three_shift_A", "ab123c", {63, 1, 2, 57, 49, 50, 51, 3}},
        WalkCase{"latch_A", "ab1234c", {63, 1, 2, 63, 49, 50, 51, 52, 59, 3}},
        WalkCase{"shift_C", "A\xc0" "A", {1, 60, 0, 1}},
        WalkCase{"three_shifts_C", "\xc0\xc1\xc2", {60, 0, 60, 1, 60, 2}},
        // Four bytes of C lock in; the text then returns to A before the padding.
        WalkCase{"lock_in_C", "\xc0\xc1\xc2\xc3", {60, 60, 0, 1, 2, 3, 58}},
        WalkCase{"space_counts_for_C", "\xc0\xc1 \xc2", {60, 60, 0, 1, 59, 2, 58}},
        WalkCase{"lock_in_D_then_A", "\xe0\xe1\xe2\xe3Z", {61, 61, 0, 1, 2, 3, 58, 26}},
        WalkCase{"lock_in_E_then_B", "\x01\x02\x03\x04z", {62, 62, 1, 2, 3, 4, 63, 26}},
        WalkCase{"shift_D_and_E", "\xe9\x1b", {61, 9, 62, 30}},
        WalkCase{"E_holds_FS_at_32", "\x01\x02\x03\x1c", {62, 62, 1, 2, 3, 32, 58}},
        WalkCase{"C_to_D", "\xc0\xc1\xc2\xc3\xe0", {60, 60, 0, 1, 2, 3, 61, 0, 58}},
        WalkCase{"carriage_return_in_A", "A\rB", {1, 0, 2}}),
    [](const testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

TEST(MaxiCodeCodeSets, EveryByteBelongsToASet) {
  for (int b = 1; b < 256; ++b) {
    const MaxiCodeSet home = MaxiCodeHomeSet(uint8_t(b));
    const int value = MaxiCodeValue(home, uint8_t(b));
    EXPECT_GE(value, 0) << b;
    EXPECT_LT(value, 64) << b;
  }
  // No two bytes share a value within one set.
  for (int s = 0; s < kMaxiCodeSetCount; ++s) {
    std::set<int> seen;
    for (int b = 0; b < 256; ++b) {
      const int v = MaxiCodeValue(MaxiCodeSet(s), uint8_t(b));
      if (v >= 0) {
        EXPECT_TRUE(seen.insert(v).second) << s << " " << b;
      }
    }
  }
}

// Evaluates a codeword block, highest power first, at a^1 .. a^checks of GF(64).
bool IsGf64Codeword(const std::vector<uint8_t>& block, int checks) {
  const GaloisField& f = GaloisField::MaxiCode();
  for (int j = 1; j <= checks; ++j) {
    int value = 0;
    for (uint8_t c : block) value = f.Add(f.Multiply(value, f.Exp(j)), c);
    if (value != 0) return false;
  }
  return true;
}

void ExpectValidErrorCorrection(const MaxiCodeCodewords& cw, int secondaryData, int checks) {
  EXPECT_TRUE(IsGf64Codeword(std::vector<uint8_t>(cw.begin(), cw.begin() + 20), 10));
  for (int parity = 0; parity < 2; ++parity) {
    std::vector<uint8_t> half;
    for (int k = parity; k < secondaryData; k += 2) half.push_back(cw[size_t(20 + k)]);
    for (int k = 0; k < checks; ++k) half.push_back(cw[size_t(20 + secondaryData + 2 * k + parity)]);
    EXPECT_TRUE(IsGf64Codeword(half, checks)) << parity;
  }
}

TEST(MaxiCodeMessage, AbcInModeFourIsPaddedTo93) {
  MaxiCodeCodewords cw{};
  ASSERT_EQ(BuildMaxiCodeCodewords(Bytes("abc"), 4, &cw), kMatrixOk);
  EXPECT_EQ(cw[0], 4);
  EXPECT_EQ(std::vector<uint8_t>(cw.begin() + 1, cw.begin() + 5), (std::vector<uint8_t>{63, 1, 2, 3}));
  for (int k = 5; k < 10; ++k) EXPECT_EQ(cw[size_t(k)], 33) << k;
  for (int k = 20; k < 20 + 84; ++k) EXPECT_EQ(cw[size_t(k)], 33) << k;
  ExpectValidErrorCorrection(cw, 84, 20);
}

TEST(MaxiCodeMessage, ModeFiveUsesEnhancedErrorCorrection) {
  MaxiCodeCodewords cw{};
  ASSERT_EQ(BuildMaxiCodeCodewords(Bytes("MAXICODE 12345 enhanced"), 5, &cw), kMatrixOk);
  EXPECT_EQ(cw[0], 5);
  ExpectValidErrorCorrection(cw, 68, 28);
  ASSERT_EQ(BuildMaxiCodeCodewords(Bytes("MAXICODE mode six"), 6, &cw), kMatrixOk);
  EXPECT_EQ(cw[0], 6);
  ExpectValidErrorCorrection(cw, 84, 20);
}

TEST(MaxiCodeMessage, SeventyEightCodewordsFitModeFourOnly) {
  MaxiCodeCodewords cw{};
  EXPECT_EQ(BuildMaxiCodeCodewords(Bytes(std::string(78, 'A')), 5, &cw), kMatrixInvalidDataLength);
  EXPECT_EQ(BuildMaxiCodeCodewords(Bytes(std::string(78, 'A')), 4, &cw), kMatrixOk);
  EXPECT_EQ(BuildMaxiCodeCodewords(Bytes(std::string(77, 'A')), 5, &cw), kMatrixOk);
  EXPECT_EQ(BuildMaxiCodeCodewords(Bytes(std::string(93, 'A')), 4, &cw), kMatrixOk);
  EXPECT_EQ(BuildMaxiCodeCodewords(Bytes(std::string(94, 'A')), 6, &cw), kMatrixInvalidDataLength);
}

TEST(MaxiCodeMessage, AClosingLatchWithoutRoomIsLeftOut) {
  MaxiCodeCodewords cw{};
  // 87 + lock-in (2) + 4 = 93: the latch back to A would be the 94th and is not needed.
  ASSERT_EQ(BuildMaxiCodeCodewords(Bytes(std::string(87, 'A') + "\xc0\xc1\xc2\xc3"), 4, &cw), kMatrixOk);
  EXPECT_EQ(cw[143 - 40], 3);
  // With room, it returns to A before the padding.
  ASSERT_EQ(BuildMaxiCodeCodewords(Bytes(std::string(80, 'A') + "\xc0\xc1\xc2\xc3"), 4, &cw), kMatrixOk);
  EXPECT_EQ(cw[20 + 86 - 9], 58);
  EXPECT_EQ(cw[20 + 87 - 9], 33);
}

TEST(MaxiCodeMessage, RefusesOtherModes) {
  MaxiCodeCodewords cw{};
  for (int mode : {-1, 0, 1, 7, 100}) EXPECT_EQ(BuildMaxiCodeCodewords(Bytes("ABC"), mode, &cw), kMatrixInvalidDataLength);
  // Modes 2 and 3 want a carrier message, which "ABC" is not.
  for (int mode : {2, 3}) EXPECT_EQ(BuildMaxiCodeCodewords(Bytes("ABC"), mode, &cw), kMatrixCarrierMessage);
  EXPECT_EQ(BuildMaxiCodeCodewords({}, 4, &cw), kMatrixInvalidDataLength);
  EXPECT_EQ(BuildMaxiCodeCodewords(Bytes("ABC"), 4, nullptr), kMatrixInvalidDataLength);
}

TEST(MaxiCodeModuleMap, EveryBitHasOneModuleAndTheOrientationModulesNone) {
  std::set<int> bits;
  for (int r = 0; r < kMaxiCodeRows; ++r) {
    for (int c = 0; c < kMaxiCodeColumns; ++c) {
      if (kMaxiCodeModuleSequence[r][c] != 0) {
        EXPECT_TRUE(bits.insert(kMaxiCodeModuleSequence[r][c]).second);
      }
    }
  }
  EXPECT_EQ(bits.size(), 864u);
  EXPECT_EQ(*bits.begin(), 1);
  EXPECT_EQ(*bits.rbegin(), 864);
  for (const MaxiCodeModule& m : kMaxiCodeOrientationModules) EXPECT_EQ(kMaxiCodeModuleSequence[m.row][m.column], 0);
  // Odd rows are a module shorter.
  for (int r = 1; r < kMaxiCodeRows; r += 2) EXPECT_EQ(kMaxiCodeModuleSequence[r][29], 0) << r;
}

TEST(MaxiCodeModuleMap, PlacesEachBitMostSignificantFirst) {
  MaxiCodeCodewords cw{};
  ModuleMatrix modules;
  MaxiCodeModules(cw, &modules);
  int dark = 0;
  for (uint8_t m : modules.modules) dark += m;
  EXPECT_EQ(dark, 13);  // the orientation modules alone
  cw[1] = 0x20;          // bit 7: the most significant bit of codeword 2
  cw[143] = 0x01;        // bit 864
  MaxiCodeModules(cw, &modules);
  for (int r = 0; r < kMaxiCodeRows; ++r) {
    for (int c = 0; c < kMaxiCodeColumns; ++c) {
      const int bit = kMaxiCodeModuleSequence[r][c];
      if (bit != 0) {
        EXPECT_EQ(modules.Dark(c, r), bit == 7 || bit == 864) << r << " " << c;
      }
    }
  }
}

// A codeword outside the six bits of the field is refused by the error correction, in
// the primary and in the secondary message, and the refusal is reported.
TEST(MaxiCodeMessage, ACodewordOutsideTheFieldIsReported) {
  MaxiCodeCodewords built{};
  ASSERT_EQ(BuildMaxiCodeCodewords(Bytes("abc"), 4, &built), kMatrixOk);
  MaxiCodeCodewords cw = built;
  EXPECT_EQ(AddMaxiCodeErrorCorrection(&cw), kMatrixOk);
  EXPECT_EQ(cw, built);  // the checks follow from the mode and the data alone
  cw[1] = 64;  // primary data
  EXPECT_EQ(AddMaxiCodeErrorCorrection(&cw), kMatrixCreateFailed);
  cw = built;
  cw[30] = 64;  // secondary data
  EXPECT_EQ(AddMaxiCodeErrorCorrection(&cw), kMatrixCreateFailed);
}

}  // namespace
}  // namespace matrix::maxicode
