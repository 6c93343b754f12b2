#include <gtest/gtest.h>

#include <string>

#include "barcode/linear/encode_postal.h"
#include "barcode/linear/tests/test_text.h"

namespace linear {
namespace {

using linear_test::U16;

// USPS POSTNET: each digit is five bars, two of them full, weights 7 4 2 1 0 (0 = 7 + 4).
std::string PostnetBarsOf(int digit) {
  const int weights[5] = {7, 4, 2, 1, 0};
  const int target = digit == 0 ? 11 : digit;
  for (int a = 0; a < 5; ++a)
    for (int b = a + 1; b < 5; ++b)
      if (weights[a] + weights[b] == target) {
        std::string bars(5, '0');
        bars[size_t(a)] = bars[size_t(b)] = '1';
        return bars;
      }
  return "?";
}

TEST(Postnet, DigitBarsFollowTheWeights) {
  for (int d = 0; d < 10; ++d) EXPECT_EQ(PostnetDigitBars(d), PostnetBarsOf(d)) << d;
}

TEST(Postnet, ElevenDigitsGetTheirCheckDigit) {
  EncodedSymbol s = EncodePostnet(u"12345678901", {});
  ASSERT_EQ(s.result, kResultOk);
  std::string expected = "1";
  for (char c : std::string("123456789014")) expected += PostnetBarsOf(c - '0');
  expected += "1";
  EXPECT_EQ(s.modules.view(), expected);
  EXPECT_EQ(s.modules.length(), 62);
  EXPECT_EQ(s.printed.length(), 0);

  EXPECT_EQ(EncodePostnet(u"1234567890", {}).result, kResultInvalidLength);
  EXPECT_EQ(EncodePostnet(u"123456789012", {}).result, kResultInvalidLength);
  EXPECT_EQ(EncodePostnet(u"12345-678901", {}).result, kResultOk);  // non-digits are dropped
}

// Royal Mail 4-state: row r and column c of a character (value 6r + c) give its ascenders
// and descenders; 0 tracker, 1 descender, 2 ascender, 3 full.
std::string Rm4sccBarsOf(int value) {
  const char* halves[6] = {"0011", "0101", "0110", "1001", "1010", "1100"};
  std::string bars;
  for (int k = 0; k < 4; ++k) bars += char('0' + 2 * (halves[value / 6][k] - '0') + (halves[value % 6][k] - '0'));
  return bars;
}

TEST(Rm4scc, TableFollowsRowsAndColumns) {
  for (int v = 0; v < 36; ++v) EXPECT_EQ(Rm4sccBars(v), Rm4sccBarsOf(v)) << v;
  EXPECT_EQ(Rm4sccValue(u'0'), 0);
  EXPECT_EQ(Rm4sccValue(u'Z'), 35);
  EXPECT_EQ(Rm4sccValue(u'#'), -1);
}

TEST(Rm4scc, CheckCharacterFromRowAndColumnSums) {
  // S N 3 4 R D 1 A: row sum 22 -> 4, column sum 27 -> 3: value 6*3 + 2 = 20 = K.
  EXPECT_EQ(Rm4sccCharacter(Rm4sccCheckValue(u"SN34RD1A")), u'K');
  EncodeOptions options;
  options.checkDigit = true;
  EncodedSymbol s = EncodeRm4scc(u"sn34 rd1a", options);
  ASSERT_EQ(s.result, kResultOk);
  std::string expected = "2";
  for (char c : std::string("SN34RD1AK")) expected += Rm4sccBarsOf(Rm4sccValue(char16_t(c)));
  expected += "3";
  EXPECT_EQ(s.modules.view(), expected);
  // Without the check character.
  EXPECT_EQ(EncodeRm4scc(u"SN34RD1A", {}).modules.length(), 2 + 8 * 4);
}

TEST(Rm4scc, ResultCodes) {
  EXPECT_EQ(EncodeRm4scc(u"AB", {}).result, kResultInvalidLength);
  EXPECT_EQ(EncodeRm4scc(u"AB#1", {}).result, kResultIllegalCharacter);  // never silently "X"
  EXPECT_EQ(EncodeRm4scc(u"AB\x01", {}).result, kResultIllegalCharacter);
  EXPECT_EQ(EncodeRm4scc(u"ABC", {}).result, kResultOk);
}

}  // namespace
}  // namespace linear
