// PDF417 compaction: the engine's text sub-mode strategy, byte and numeric compaction.
#include "barcode/matrix/pdf417/pdf417_compaction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace matrix::pdf417 {
namespace {

std::vector<uint16_t> Compact(int compaction, const std::string& text, int* result = nullptr) {
  std::vector<uint16_t> out;
  const int r = Pdf417Compact(compaction, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, out);
  if (result != nullptr) *result = r;
  return out;
}
std::vector<uint16_t> Text(const std::string& text) { return Compact(0, text); }

// Sub-mode values joined as the standard pairs them.
uint16_t Pair(int first, int second) { return uint16_t(first * 30 + second); }

struct TextCase {
  const char* name;
  std::string text;
  std::vector<uint16_t> codewords;
};

class TextCompaction : public testing::TestWithParam<TextCase> {};

TEST_P(TextCompaction, GivesTheEnginesCodewords) {
  EXPECT_EQ(Text(GetParam().text), GetParam().codewords) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, TextCompaction,
    testing::Values(
        TextCase{"AB", "AB", {Pair(0, 1)}},
        // Latch to Lower first, the odd value count padded with 29.
        TextCase{"ab", "ab", {810, 59}},
        // Starts in Alpha, latches for a, shifts for B (next is a space), stays in Lower.
        TextCase{"aB_c", "aB c", {Pair(27, 0), Pair(27, 1), Pair(26, 2)}},
        // B followed by an upper-case letter: back to Alpha through Mixed.
        TextCase{"aBC", "aBC", {Pair(27, 0), Pair(28, 28), Pair(1, 2)}},
        // At the end of the text B counts as followed by neither.
        TextCase{"aB", "aB", {Pair(27, 0), Pair(28, 28), Pair(1, 29)}},
        // The end counts as Punctuation: latch through Mixed rather than shift.
        TextCase{"A_semicolon", "A;", {Pair(0, 28), Pair(25, 0)}},
        TextCase{"semicolon", ";", {Pair(28, 25), Pair(0, 29)}},
        // A lone Punctuation character followed by a letter is shifted.
        TextCase{"A_semicolon_B", "A;B", {Pair(0, 29), Pair(0, 1)}},
        // Tab is a Mixed character (12), never Punctuation.
        TextCase{"tab", "A\tB", {Pair(0, 28), Pair(12, 28), Pair(1, 29)}},
        TextCase{"digits", "12", {Pair(28, 1), Pair(2, 29)}},
        TextCase{"space_from_punctuation", "!! a", {Pair(28, 25), Pair(10, 10), Pair(29, 26), Pair(27, 0)}},
        TextCase{"lower_from_punctuation", "!!a", {Pair(28, 25), Pair(10, 10), Pair(29, 27), Pair(0, 29)}},
        TextCase{"mixed_from_punctuation", "!!1", {Pair(28, 25), Pair(10, 10), Pair(29, 28), Pair(1, 29)}},
        TextCase{"punctuation_from_mixed", "1!!", {Pair(28, 1), Pair(25, 10), Pair(10, 29)}},
        TextCase{"line_feed_is_punctuation", "A\nB", {Pair(0, 29), Pair(15, 1)}},
        // Bytes no sub-mode holds: back to Alpha on whole pairs, then 913 and the byte.
        TextCase{"shift_in_alpha", "A\x80", {Pair(0, 29), 913, 0x80}},
        TextCase{"shift_in_lower_odd", "ab\x01", {Pair(27, 0), Pair(1, 28), Pair(28, 29), 913, 1}},
        TextCase{"shift_in_lower_even", "abc\x01", {Pair(27, 0), Pair(1, 2), Pair(28, 28), 913, 1}},
        TextCase{"shift_in_mixed", "1\x7f", {Pair(28, 1), Pair(28, 29), 913, 0x7f}},
        TextCase{"shift_in_punctuation", ";;\xff", {Pair(28, 25), Pair(0, 0), Pair(29, 29), 913, 0xff}},
        TextCase{"alpha_after_shift", "a\xe9z", {Pair(27, 0), Pair(28, 28), 913, 0xe9, Pair(27, 25)}}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST(TextCompactionLimits, RefusesMoreThan1850Bytes) {
  int result = -1;
  Compact(0, std::string(1850, 'A'), &result);
  EXPECT_EQ(result, kMatrixOk);
  Compact(0, std::string(1851, 'A'), &result);
  EXPECT_EQ(result, kMatrixInvalidDataLength);
  Compact(0, "", &result);
  EXPECT_EQ(result, kMatrixInvalidDataLength);
}

TEST(ByteCompaction, SixBytesStartWith924AndBecomeFiveCodewords) {
  // The standard's example "alcool".
  EXPECT_EQ(Compact(kPdf417ByteCompaction, "alcool"), (std::vector<uint16_t>{924, 163, 238, 432, 766, 244}));
  EXPECT_EQ(Compact(kPdf417ByteCompaction, std::string(6, '\xff')),
            (std::vector<uint16_t>{924, 429, 11, 71, 222, 855}));
}

TEST(ByteCompaction, SevenBytesStartWith901AndKeepTheLastByte) {
  EXPECT_EQ(Compact(kPdf417ByteCompaction, "alcool!"), (std::vector<uint16_t>{901, 163, 238, 432, 766, 244, '!'}));
  EXPECT_EQ(Compact(kPdf417ByteCompaction, "ab"), (std::vector<uint16_t>{901, 'a', 'b'}));
}

TEST(ByteCompaction, RefusesMoreThan1850Bytes) {
  int result = -1;
  Compact(kPdf417ByteCompaction, std::string(1851, 'x'), &result);
  EXPECT_EQ(result, kMatrixInvalidDataLength);
}

TEST(NumericCompaction, MatchesTheStandardsExample) {
  EXPECT_EQ(Compact(kPdf417NumericCompaction, "000213298174000"),
            (std::vector<uint16_t>{902, 1, 624, 434, 632, 282, 200}));
}

TEST(NumericCompaction, SplitsIntoGroupsOf44Digits) {
  // 44 nines with the leading 1 need 15 codewords; the 45th digit is a group of its own.
  const std::vector<uint16_t> out = Compact(kPdf417NumericCompaction, std::string(45, '9'));
  ASSERT_EQ(out.size(), 1u + 15u + 1u);
  EXPECT_EQ(out.back(), 19);  // "19"
}

TEST(NumericCompaction, RefusesNonDigitsAndOverlongText) {
  int result = -1;
  Compact(kPdf417NumericCompaction, "12a4", &result);
  EXPECT_EQ(result, kMatrixInvalidCharacter);
  Compact(kPdf417NumericCompaction, std::string(2725, '7'), &result);
  EXPECT_EQ(result, kMatrixOk);
  Compact(kPdf417NumericCompaction, std::string(2726, '7'), &result);
  EXPECT_EQ(result, kMatrixInvalidDataLength);
}

}  // namespace
}  // namespace matrix::pdf417
