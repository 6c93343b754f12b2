/*
 * Checks the POSTNET and Royal Mail encoders against the independent reference, first the bars of
 * single digits and character values, then whole symbols with frame bars and check character.
 * Further cases pin what happens to wrong lengths, separators, lower case and illegal characters.
 */
#include <gtest/gtest.h>

#include <string>

#include "barcode/linear/encode_postal.h"
#include "barcode/linear/tests/postal_reference.h"
#include "barcode/linear/tests/test_text.h"

namespace linear {
namespace {

using linear_test::PostnetBarsOf;
using linear_test::Rm4sccBarsOf;
using linear_test::U16;

TEST(Postnet, DigitBarsFollowTheWeights) {
  for (int d = 0; d < 10; ++d) EXPECT_EQ(PostnetDigitBars(d), PostnetBarsOf(d)) << d;
}

TEST(Postnet, ElevenDigitsGetTheirCheckDigit) {
  EncodedSymbol s = EncodePostnet(u"12345678901", {});
  ASSERT_EQ(s.result, kResultOk);
  EXPECT_EQ(s.modules.view(), linear_test::PostnetSymbol("12345678901"));
  // One frame bar and eleven digits of five bars put the check digit at 1 + 11 * 5 = 56. The
  // digits sum to 46, so it is 4.
  EXPECT_EQ(s.modules.view().substr(56, 5), PostnetBarsOf(4));  // the check digit
  EXPECT_EQ(s.modules.length(), 62);
  EXPECT_EQ(s.printed.length(), 0);

  EXPECT_EQ(EncodePostnet(u"1234567890", {}).result, kResultInvalidLength);
  EXPECT_EQ(EncodePostnet(u"123456789012", {}).result, kResultInvalidLength);
  EXPECT_EQ(EncodePostnet(u"12345-678901", {}).result, kResultOk);  // non-digits are dropped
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
  // Lower case and the space must make no difference: the bars expected are those of SN34RD1A.
  EncodedSymbol s = EncodeRm4scc(u"sn34 rd1a", options);
  ASSERT_EQ(s.result, kResultOk);
  EXPECT_EQ(s.modules.view(), linear_test::Rm4sccSymbol("SN34RD1A"));
  EXPECT_EQ(linear_test::Rm4sccSymbol("SN34RD1A").substr(1 + 8 * 4, 4), Rm4sccBarsOf(20));  // K
  // Without the check character.
  EXPECT_EQ(EncodeRm4scc(u"SN34RD1A", {}).modules.length(), 2 + 8 * 4);
}

TEST(Rm4scc, ResultCodes) {
  // Two characters are too few and three are enough, so the cases with an illegal character cannot
  // be failing for their length.
  EXPECT_EQ(EncodeRm4scc(u"AB", {}).result, kResultInvalidLength);
  EXPECT_EQ(EncodeRm4scc(u"AB#1", {}).result, kResultIllegalCharacter);  // never silently "X"
  EXPECT_EQ(EncodeRm4scc(u"AB\x01", {}).result, kResultIllegalCharacter);
  EXPECT_EQ(EncodeRm4scc(u"ABC", {}).result, kResultOk);
}

}  // namespace
}  // namespace linear
